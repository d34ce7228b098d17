#include "json/utf8_check.hpp"

#include <cstdint>
#include <cstring>

#include "support/utf8.hpp"

namespace json {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // Most of a database is ASCII: skip it eight bytes at a time.
        while (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
            i += 8;
        }
        if (i == size) {
            break;
        }
        // Kana, kanji and the like first: three bytes whose lead byte alone
        // allows every continuation (not E0 or ED, which narrow the second
        // byte); two-byte sequences next.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && size - i >= 3 &&
            is_continuation(text[i + 1]) && is_continuation(text[i + 2])) {
            i += 3;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && size - i >= 2 && is_continuation(text[i + 1])) {
            i += 2;
            continue;
        }
        const std::size_t length = mde::utf8_sequence_length(text, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace json
