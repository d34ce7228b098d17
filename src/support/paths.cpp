#include "support/paths.hpp"

#include "support/os_error.hpp"

#include <cstring>
#include <system_error>

namespace mde {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string_view base_name(std::string_view utf8_path) {
#ifdef _WIN32
    constexpr std::string_view separators = "/\\:";
#else
    constexpr std::string_view separators = "/";
#endif
    const std::size_t last = utf8_path.find_last_of(separators);
    return last == std::string_view::npos ? utf8_path : utf8_path.substr(last + 1);
}

std::string os_error_text(std::string_view what, const std::filesystem::path& path,
                          int error_number) {
    std::string text(what);
    text += ": ";
    text += path_to_utf8(path);
    text += ": ";
    text += error_text(std::error_code(error_number, std::generic_category()));
    return text;
}

}  // namespace mde
