/*
 * Turns UTF-8 or UTF-16 pieces into well-formed UTF-8, each stream carrying across pieces only
 * what a cut can leave unfinished. Utf8Stream carries the start of a sequence, and Utf16Stream
 * carries an odd byte and a high surrogate. Anything that cannot finish is dropped at the byte or
 * unit where it fails.
 */
#include "bms/unicode_streams.hpp"

#include "support/utf8.hpp"

namespace mde {

namespace {

// Whether `tail`, shorter than a whole sequence, may still become one: its
// lead byte begins a sequence longer than the tail and every byte so far fits.
bool may_become_sequence(std::string_view tail) {
    const auto lead = static_cast<unsigned char>(tail[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // These second-byte ranges are the well-formed UTF-8 rules. E0 needs A0 or more, and ED
        // allows at most 9F. F0 needs at least 90, and F4 allows at most 8F.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return false;
    }
    // A tail that already holds its whole length has nothing more to wait for.
    if (tail.size() >= length) {
        return false;
    }
    for (std::size_t k = 1; k < tail.size(); ++k) {
        const auto byte = static_cast<unsigned char>(tail[k]);
        if (k == 1 ? (byte < low || byte > high) : !is_utf8_continuation(byte)) {
            return false;
        }
    }
    return true;
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void Utf8Stream::decode(std::string_view bytes, std::string& out) {
    std::string joined;
    if (!waiting_.empty()) {
        // A waiting tail is joined to the new piece so the cut sequence is read whole. For
        // example, E3 81 waiting plus a piece starting 82 yields all three bytes together.
        joined = std::move(waiting_) + std::string(bytes);
        waiting_.clear();
        bytes = joined;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = utf8_sequence_length(bytes, at);
        if (length > 0) {
            out.append(bytes.substr(at, length));
            at += length;
        } else if (bytes.size() - at < 4 && may_become_sequence(bytes.substr(at))) {
            waiting_.assign(bytes.substr(at));
            return;
        } else {
            ++at;
        }
    }
}

void Utf16Stream::decode(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (waiting_byte_ < 0) {
            waiting_byte_ = byte;
            continue;
        }
        const auto first = static_cast<unsigned>(waiting_byte_);
        waiting_byte_ = -1;
        take(static_cast<char16_t>(big_endian_ ? first << 8 | byte : byte << 8 | first), out);
    }
}

void Utf16Stream::take(char16_t unit, std::string& out) {
    if (waiting_high_ != 0) {
        const char16_t high = waiting_high_;
        waiting_high_ = 0;
        if (is_low_surrogate(unit)) {
            // For example, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            append_utf8(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        // The high half is lost on its own; this unit starts afresh.
    }
    if (is_high_surrogate(unit)) {
        waiting_high_ = unit;
    } else if (!is_low_surrogate(unit)) {
        append_utf8(unit, out);
    }
}

}  // namespace mde
