#include "support/line_count.hpp"

#include <algorithm>
#include <cstring>

namespace mde {

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Whether a well-formed UTF-8 sequence begins at `at` within `text`.
bool starts_character(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return true;
    }
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (in_range(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        second_low = 0xA0;
    } else if (lead == 0xED) {
        length = 3;
        second_high = 0x9F;  // no surrogates
    } else if (in_range(lead, 0xE1, 0xEF)) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        second_low = 0x90;
    } else if (lead == 0xF4) {
        length = 4;
        second_high = 0x8F;  // nothing beyond U+10FFFF
    } else if (in_range(lead, 0xF1, 0xF3)) {
        length = 4;
    } else {
        return false;
    }
    if (left < length || !in_range(byte(1), second_low, second_high)) {
        return false;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!in_range(byte(i), 0x80, 0xBF)) {
            return false;
        }
    }
    return true;
}

bool holds_character(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (starts_character(text, at)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LineCounter::feed(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();

    // CR and LF bytes never occur inside a multi-byte character, so a plain
    // byte count finds every line end; a CR LF pair is one end, not two.
    std::uint64_t ends = std::count(begin, end, '\n');
    if (last_was_cr_ && bytes.front() == '\n') {
        --ends;
    }
    for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', end - cr)));
         ++cr) {
        ++ends;
        if (cr + 1 < end && cr[1] == '\n') {
            --ends;
        }
    }
    line_ends_ += ends;
    last_was_cr_ = bytes.back() == '\r';

    const std::size_t last_end = bytes.find_last_of("\r\n");
    if (last_end != std::string_view::npos) {
        open_line_has_text_ = false;
        undecided_tail_.clear();
        look_for_text(bytes.substr(last_end + 1));
    } else {
        look_for_text(bytes);
    }
}

void LineCounter::look_for_text(std::string_view open_line_part) {
    if (open_line_has_text_ || open_line_part.empty()) {
        return;
    }
    undecided_tail_ += open_line_part;
    if (holds_character(undecided_tail_)) {
        open_line_has_text_ = true;
        undecided_tail_.clear();
        return;
    }
    // A character is at most four bytes long: three carried bytes are enough
    // to complete one with the next piece.
    constexpr std::size_t carried = 3;
    if (undecided_tail_.size() > carried) {
        undecided_tail_.erase(0, undecided_tail_.size() - carried);
    }
}

}  // namespace mde
