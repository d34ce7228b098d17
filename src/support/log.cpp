#include "support/log.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/files.hpp"
#include "support/line_count.hpp"
#include "support/local_time.hpp"

namespace mde {

namespace {

namespace fs = std::filesystem;

// The lines of "app.log", or nothing when it is missing or cannot be read
// (a directory of that name included).
std::optional<std::uint64_t> count_log_lines() {
    try {
        FilePtr file = open_for_reading(LOG_FILE);
        LineCounter counter;
        char buffer[1 << 16];
        std::size_t got = 0;
        while ((got = read_some(file.get(), buffer, sizeof buffer, LOG_FILE)) > 0) {
            counter.feed(std::string_view(buffer, got));
        }
        return counter.lines();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

fs::path first_free_rotated_name() {
    for (std::uint64_t n = 2;; ++n) {
        fs::path candidate = "app_" + std::to_string(n) + ".log";
        // Anything of that name is taken: a directory, even a dangling link.
        if (!fs::exists(fs::symlink_status(candidate))) {
            return candidate;
        }
    }
}

// "<time> <msg>" and the line end. The message goes in unchanged, but for a
// bare LF, which becomes the native line end as a text file has it.
std::string format_line(std::string_view msg) {
    std::string line = local_time_text("%Y-%m-%d %H:%M:%S");
    line.reserve(line.size() + 1 + msg.size() + NATIVE_LINE_END.size());
    line += ' ';
    for (std::size_t i = 0; i < msg.size(); ++i) {
        if (msg[i] == '\n' && (i == 0 || msg[i - 1] != '\r')) {
            line += NATIVE_LINE_END;
        } else {
            line += msg[i];
        }
    }
    line += NATIVE_LINE_END;
    return line;
}

void append_to_log(const std::string& line) {
    // Binary mode: the line ends are already the native ones.
    FilePtr file = open_for_appending(LOG_FILE);
    std::fwrite(line.data(), 1, line.size(), file.get());
}

}  // namespace

void rotate_if_needed() {
    const std::optional<std::uint64_t> lines = count_log_lines();
    if (!lines || *lines < static_cast<std::uint64_t>(LOG_ROTATE_LINES)) {
        return;
    }
    fs::rename(LOG_FILE, first_free_rotated_name());
}

void log(std::string_view msg) noexcept {
    // Logging must never disturb its caller: any failure loses this message.
    try {
        rotate_if_needed();
        append_to_log(format_line(msg));
    } catch (...) {
    }
}

}  // namespace mde
