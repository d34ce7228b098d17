// Counts the lines of a text fed in pieces, the way the activity log's
// rotation sees them: LF, CR and CR LF each end a line, a last line without an
// ending counts, and bytes that are not UTF-8 are left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mde {

class LineCounter {
  public:
    // Takes the next bytes of the text; a piece may end anywhere, even inside
    // a CR LF pair or a multi-byte character.
    void feed(std::string_view bytes);

    // The lines of everything fed so far; an empty text has 0 lines.
    std::uint64_t lines() const { return line_ends_ + (open_line_has_text_ ? 1 : 0); }

  private:
    void look_for_text(std::string_view open_line_part);

    std::uint64_t line_ends_ = 0;
    bool last_was_cr_ = false;
    // Whether a character decodes after the last line end; only then does an
    // unended last line count. Undecodable bytes alone do not make a line.
    bool open_line_has_text_ = false;
    // The tail of the open line while no character has decoded in it yet: a
    // character cut between two pieces is found once the next piece arrives.
    std::string undecided_tail_;
};

}  // namespace mde
