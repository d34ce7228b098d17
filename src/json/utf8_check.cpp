#include "json/utf8_check.hpp"

#include <cstdint>
#include <cstring>

#include "support/utf8.hpp"

namespace json {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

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
        const std::size_t length = mde::utf8_sequence_length(text, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace json
