#include "bms/bms_header.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "bms/bms_header_line.hpp"
#include "bms/chart_text.hpp"
#include "bms/line_splitter.hpp"
#include "support/files.hpp"
#include "support/log.hpp"

namespace mde {

namespace {

// The first reads are small, as the first 500 lines of a chart are some
// 10 to 20 KB of a file often ten times as long; they grow to READ_BLOCK for
// files whose lines are long.
constexpr std::size_t FIRST_READ = std::size_t{4} << 10;
constexpr std::size_t READ_BLOCK = std::size_t{64} << 10;

bool has_all_tags(const BmsHeader& header) {
    return has_title_genre_artist(header) && header.subtitle && header.player &&
           header.difficulty && header.playlevel;
}

// Fills `header` line by line, so that what was found stays when a read fails.
// The open refuses, without waiting, what is no regular file: a FIFO would
// wait for a writer, and a folder or device holds no chart.
void read_header(const std::string& bms_path, BmsHeader& header, bool all_tags) {
    const FilePtr file = open_for_reading(bms_path);
    ChartTextStream decoder;
    LineSplitter lines;
    std::string block(READ_BLOCK, '\0');
    std::string text;
    int line_count = 0;
    // True when reading must stop: enough lines, or all three values found.
    const auto take = [&](const std::string& line) {
        apply_bms_header_line(line, header);
        ++line_count;
        return line_count >= BMS_HEADER_LINES ||
               (all_tags ? has_all_tags(header) : has_title_genre_artist(header));
    };
    std::size_t total = 0;
    std::size_t next_read = FIRST_READ;
    bool at_end = false;
    while (total < BMS_HEADER_READ_LIMIT) {
        const std::size_t want = std::min(next_read, BMS_HEADER_READ_LIMIT - total);
        next_read = std::min(next_read * 2, block.size());
        const std::size_t got = read_some(file.get(), block.data(), want, bms_path);
        if (got == 0) {
            at_end = true;
            break;
        }
        total += got;
        text.clear();
        decoder.decode(std::string_view(block.data(), got), text);
        lines.add(text);
        while (const auto line = lines.next_line()) {
            if (take(*line)) {
                return;
            }
        }
    }
    if (!at_end) {
        // A file that goes on past the bound has its last line cut there:
        // that part of a line is no line.
        char next = 0;
        at_end = read_some(file.get(), &next, 1, bms_path) == 0;
    }
    if (at_end) {
        text.clear();
        decoder.finish(text);
        lines.add(text);
        while (const auto line = lines.next_line()) {
            if (take(*line)) {
                return;
            }
        }
        if (const auto line = lines.last_line()) {
            take(*line);
        }
    }
}

// The header, with why reading failed in it rather than thrown.
BmsHeader read_with_failure(const std::string& bms_path, bool all_tags) {
    BmsHeader header;
    try {
        read_header(bms_path, header, all_tags);
    } catch (const std::exception& e) {
        header.read_ok = false;
        header.error = e.what();
    }
    return header;
}

}  // namespace

BmsHeader parse_bms_header(const std::string& bms_path) {
    BmsHeader header = read_with_failure(bms_path, false);
    if (!header.read_ok) {
        log("[WARN] BMS parse failed: " + header.error);
    }
    return header;
}

BmsHeader read_chart_header(const std::string& bms_path) {
    return read_with_failure(bms_path, true);
}

}  // namespace mde
