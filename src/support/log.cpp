#include "support/log.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/line_count.hpp"
#include "support/local_time.hpp"

namespace mde {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr std::string_view NATIVE_LINE_END = "\r\n";
#else
constexpr std::string_view NATIVE_LINE_END = "\n";
#endif

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The lines of "app.log", or nothing when it is missing or cannot be read
// (a directory of that name included).
std::optional<std::uint64_t> count_log_lines() {
    File file(std::fopen(LOG_FILE, "rb"));
    if (!file) {
        return std::nullopt;
    }
    LineCounter counter;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        counter.feed(std::string_view(buffer, got));
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return counter.lines();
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
    File file(std::fopen(LOG_FILE, "ab"));
    if (file) {
        std::fwrite(line.data(), 1, line.size(), file.get());
    }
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
