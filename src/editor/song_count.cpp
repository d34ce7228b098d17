/*
 * Formats the count beside the search field, grouping the digits in threes from the right.
 */
#include "editor/song_count.hpp"

namespace mde::editor {

std::string with_thousands(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the end, so
        // 1234567 gives "1,234,567" and 999 gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string song_count_text(std::size_t shown, std::size_t total) {
    return with_thousands(shown) + "曲 / 全" + with_thousands(total) + "曲";
}

}  // namespace mde::editor
