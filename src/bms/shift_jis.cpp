#include "bms/shift_jis.hpp"

#include <optional>

#include "bms/shift_jis_table.hpp"
#include "support/utf8.hpp"

namespace mde {

namespace {

// The character of a byte that stands alone: ASCII or a half-width katakana.
std::optional<char32_t> single_byte_char(unsigned char byte) {
    if (byte <= 0x7F) {
        return byte;
    }
    if (byte >= 0xA1 && byte <= 0xDF) {
        return 0xFF61 + (byte - 0xA1);
    }
    return std::nullopt;
}

char16_t pair_char(int lead_row, unsigned char trail) {
    if (trail < shift_jis_table::FIRST_TRAIL_BYTE || trail > shift_jis_table::LAST_TRAIL_BYTE) {
        return 0;
    }
    return shift_jis_table::PAIR_CHARS[lead_row][trail - shift_jis_table::FIRST_TRAIL_BYTE];
}

}  // namespace

void ShiftJisStream::decode(std::string_view bytes, std::string& out) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (waiting_lead_ < 0) {
            // A run of ASCII, most of a chart, goes over as it is, in one piece.
            std::size_t run_end = at;
            while (run_end < bytes.size() && static_cast<unsigned char>(bytes[run_end]) <= 0x7F) {
                ++run_end;
            }
            out.append(bytes.data() + at, run_end - at);
            at = run_end;
            if (at == bytes.size()) {
                break;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (waiting_lead_ >= 0) {
            const char16_t pair = pair_char(waiting_lead_, byte);
            waiting_lead_ = -1;
            if (pair != 0) {
                append_utf8(pair, out);
                continue;
            }
            // The lead byte is lost on its own; this byte starts afresh.
        }
        if (const auto row = shift_jis_table::lead_row(byte)) {
            waiting_lead_ = *row;
        } else if (const auto single = single_byte_char(byte)) {
            append_utf8(*single, out);
        }
    }
}

std::string decode_shift_jis(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    ShiftJisStream().decode(bytes, text);
    return text;
}

}  // namespace mde
