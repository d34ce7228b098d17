/*
 * Returns the byte offset of the first byte that does not begin a well-formed UTF-8 sequence, or
 * nothing when the whole text is valid. The loop skips runs of ASCII eight bytes at a time. Every
 * other position goes to sequence_length, which checks one sequence's lead byte, its length and
 * its continuation bytes.
 */
#include "database/utf8_check.hpp"

#include <cstdint>
#include <cstring>

namespace json {

namespace {

// Every byte has its top bit set. ANDed with eight bytes read together, the result is nonzero
// exactly when one of those bytes is 0x80 or above.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The length of the valid sequence starting at text[i], or 0.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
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
    // This guards the reads below. A lead byte that needs more bytes than remain returns 0, so the
    // truncated sequence is reported at its lead's offset.
    if (text.size() - i < length) {
        return 0;
    }
    const unsigned char second = byte(i + 1);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // Most of a database is ASCII: skip it eight bytes at a time.
        while (size - i >= 8) {
            std::uint64_t word;
            // memcpy reads the eight bytes whatever the alignment of text.data() + i.
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
            i += 8;
        }
        if (i == size) {
            break;
        }
        const std::size_t length = sequence_length(text, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace json
