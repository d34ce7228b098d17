// Strict UTF-8: no overlong forms, no encoded surrogates, nothing beyond
// U+10FFFF, no sequence cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mde {

// The length of the well-formed sequence that starts at text[at], or 0 when
// none starts there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// Whether the byte continues a sequence (10xxxxxx) rather than begins one.
constexpr bool is_utf8_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The characters (code points) of UTF-8 text, counted by the bytes that begin
// one, as Tk counts them.
std::size_t utf8_character_count(std::string_view text);

// Appends a code point's UTF-8 form. A lone surrogate takes the three-byte
// form, the one the editor keeps such texts in.
void append_utf8(char32_t c, std::string& out);

}  // namespace mde
