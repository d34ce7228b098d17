#include "editor/text_limit.hpp"

namespace mde::editor {

std::optional<std::string> cut_to_characters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character begins with a byte that does not continue another.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == limit) {
            return std::string(text.substr(0, i));
        }
    }
    return std::nullopt;
}

}  // namespace mde::editor
