/*
 * Converts between UTF-8 text and filesystem paths through char8_t strings, and cuts a path down
 * to its last component.
 */
#include "support/paths.hpp"

namespace mde {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    // The bytes are copied unchanged into a u8string, so the path reads them as UTF-8 whatever the
    // narrow encoding is.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string path_to_utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string_view base_name(std::string_view utf8_path) {
    const std::size_t last = utf8_path.find_last_of(path_separators());
    // With no separator the whole text is the name; a trailing separator gives an empty name, so
    // "dir/" gives "".
    return last == std::string_view::npos ? utf8_path : utf8_path.substr(last + 1);
}

}  // namespace mde
