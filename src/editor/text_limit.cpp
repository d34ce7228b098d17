#include "editor/text_limit.hpp"

#include "support/utf8.hpp"

namespace mde::editor {

std::optional<std::string> cut_to_characters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character begins with a byte that does not continue another.
        if (!is_utf8_continuation(static_cast<unsigned char>(text[i])) && characters++ == limit) {
            return std::string(text.substr(0, i));
        }
    }
    return std::nullopt;
}

}  // namespace mde::editor
