#include "support/line_count.hpp"

#include <algorithm>
#include <cstring>

#include "support/utf8.hpp"

namespace mde {

namespace {

bool holds_character(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (utf8_sequence_length(text, at) != 0) {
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
