/*
 * Mends a dropped path whose UTF-8 bytes came over one per character, and decides from a path's
 * lower-cased ending which drop target takes it; the three target checks all go through
 * has_extension.
 */
#include "editor/dropped_paths.hpp"

#include "editor/unicode_text.hpp"
#include "support/utf8.hpp"

namespace mde::editor {

std::string repaired_path(const std::string& path) {
    std::string bytes;
    bool any_high = false;
    for (std::size_t at = 0; at < path.size();) {
        const UChar32 c = next_code_point(path, at);
        // A code point above 0xFF cannot be one mangled byte, and a negative result is no code
        // point, so such a path is returned untouched.
        if (c < 0 || c > 0xFF) {
            return path;
        }
        any_high = any_high || c >= 0x80;
        bytes += static_cast<char>(c);
    }
    // An all-ASCII path gives the same bytes back, so there is nothing to mend.
    if (!any_high) {
        return path;
    }
    // A path whose characters are U+00C3 U+00A9 gives the bytes C3 A9, which read as UTF-8, so the
    // bytes are returned; a real "café" gives the lone byte E9, which is no UTF-8, so it stays.
    return is_utf8(bytes) ? bytes : path;
}

bool has_extension(std::string_view path, std::initializer_list<std::string_view> extensions) {
    const std::string lowered = lower_case(path);
    for (std::string_view extension : extensions) {
        // Only the path is lower-cased, so ".BMS" matches ".bms", but an extension passed in upper
        // case never matches.
        if (lowered.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

bool hint_label_takes(std::string_view path) {
    return has_extension(path, {".bms"});
}

bool drop_area_takes(std::string_view path) {
    return has_extension(path, {".bms", ".bme", ".bml"});
}

bool is_database_path(std::string_view path) {
    return has_extension(path, {".json"});
}

}  // namespace mde::editor
