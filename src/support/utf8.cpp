/*
 * Checks and builds UTF-8 byte by byte, with no shared state. utf8_sequence_length checks one
 * sequence against the strict ranges. is_utf8 walks a text by those lengths and stops at the first
 * one that fails. utf8_character_count counts lead bytes only, and append_utf8 encodes one code
 * point.
 */
#include "support/utf8.hpp"

namespace mde {

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    // No bounds check: the caller must pass at < text.size(), since byte(0) is read before the
    // length test.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrowed range; for example, ED A0 80 would encode U+D800,
        // and high = 0x9F rejects its A0.
        if (lead == 0xE0) {
            low = 0xA0;  // overlong below U+0800
        } else if (lead == 0xED) {
            high = 0x9F;  // U+D800..U+DFFF are not characters
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;  // overlong below U+10000
        } else if (lead == 0xF4) {
            high = 0x8F;  // beyond U+10FFFF
        }
    } else {
        return 0;
    }
    // Checked before any byte past the lead is read, so a sequence cut off at the end of the text
    // gives 0 rather than reading beyond it.
    if (text.size() - at < length) {
        return 0;
    }
    const unsigned char second = byte(1);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!is_utf8_continuation(byte(k))) {
            return 0;
        }
    }
    return length;
}

std::size_t utf8_character_count(std::string_view text) {
    std::size_t count = 0;
    // Any byte that is not 10xxxxxx counts, so C3 A9 ("é") counts 1, and invalid bytes are counted
    // without being checked.
    for (const char c : text) {
        count += is_utf8_continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

bool is_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_sequence_length(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // A lone surrogate such as U+D800 comes out as ED A0 80, which is_utf8 rejects.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F600 becomes F0 9F 98 80: 0, then 0x1F, 0x18 and 0x00 each under 0x80.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace mde
