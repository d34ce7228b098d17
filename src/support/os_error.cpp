/*
 * Builds readable text for OS errors and throws FileError, which carries both that text and the
 * error code, so callers can show the one and decide by the other.
 */
#include "support/os_error.hpp"

#include "support/paths.hpp"

namespace mde {

std::string error_text(const std::error_code& error) {
    std::string text = system_message(error);
    // Trims trailing CR, LF and blanks, so a message such as "Access is denied.\r\n" ends at the
    // period.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

void throw_file_error(std::string_view what, const std::filesystem::path& path,
                      const std::error_code& error) {
    std::string text(what);
    text += ": ";
    text += path_to_utf8(path);
    text += ": ";
    text += error_text(error);
    throw FileError(text, error);
}

// An errno value is wrapped in the generic category, so its text comes from error_code::message().
void throw_file_error(std::string_view what, const std::filesystem::path& path, int error_number) {
    throw_file_error(what, path, std::error_code(error_number, std::generic_category()));
}

}  // namespace mde
