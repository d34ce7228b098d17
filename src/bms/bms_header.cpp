#include "bms/bms_header.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "bms/bms_header_line.hpp"
#include "bms/chart_text.hpp"
#include "bms/line_splitter.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

constexpr std::size_t READ_BLOCK = std::size_t{64} << 10;

bool has_all_tags(const BmsHeader& header) {
    return has_title_genre_artist(header) && header.subtitle && header.player &&
           header.difficulty && header.playlevel;
}

// Opening a FIFO would wait for a writer, and a folder or device holds no
// chart. A path that names nothing is left to the open, which says why.
void require_regular_file(const std::string& bms_path) {
    std::error_code ignored;
    const auto status = std::filesystem::status(path_from_utf8(bms_path), ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("cannot open: " + bms_path + ": not a regular file");
    }
}

// Fills `header` line by line, so that what was found stays when a read fails.
void read_header(const std::string& bms_path, BmsHeader& header, bool all_tags) {
    require_regular_file(bms_path);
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
    bool at_end = false;
    while (total < BMS_HEADER_READ_LIMIT) {
        const std::size_t want = std::min(block.size(), BMS_HEADER_READ_LIMIT - total);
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

}  // namespace

BmsHeader parse_bms_header(const std::string& bms_path) {
    BmsHeader header;
    try {
        read_header(bms_path, header, false);
    } catch (const std::exception& e) {
        header.read_ok = false;
        header.error = e.what();
        log(std::string("[WARN] BMS parse failed: ") + e.what());
    }
    return header;
}

BmsHeader read_chart_header(const std::string& bms_path) {
    BmsHeader header;
    try {
        read_header(bms_path, header, true);
    } catch (const std::exception& e) {
        header.read_ok = false;
        header.error = e.what();
    }
    return header;
}

}  // namespace mde
