// The JIS X 0208 characters by their Shift_JIS byte pairs. The data lives in
// shift_jis_table.cpp, written by tools/generate_shift_jis_table.py.
#pragma once

#include <optional>

namespace mde::shift_jis_table {

// A pair is a lead byte 0x81-0x9F or 0xE0-0xEA and a trail byte 0x40-0xFC.
inline constexpr unsigned char FIRST_TRAIL_BYTE = 0x40;
inline constexpr unsigned char LAST_TRAIL_BYTE = 0xFC;
inline constexpr int LEAD_BYTE_COUNT = (0x9F - 0x81 + 1) + (0xEA - 0xE0 + 1);
inline constexpr int TRAIL_BYTE_COUNT = LAST_TRAIL_BYTE - FIRST_TRAIL_BYTE + 1;

// The character of each pair, 0 where the pair is no JIS X 0208 character.
extern const char16_t PAIR_CHARS[LEAD_BYTE_COUNT][TRAIL_BYTE_COUNT];

// The row of PAIR_CHARS for a lead byte, or none when the byte leads no pair.
constexpr std::optional<int> lead_row(unsigned char byte) {
    if (byte >= 0x81 && byte <= 0x9F) {
        return byte - 0x81;
    }
    if (byte >= 0xE0 && byte <= 0xEA) {
        return (0x9F - 0x81 + 1) + (byte - 0xE0);
    }
    return std::nullopt;
}

}  // namespace mde::shift_jis_table
