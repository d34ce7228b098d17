// Plain Shift_JIS to UTF-8: ASCII, the half-width katakana of JIS X 0201 and
// the characters of JIS X 0208, without any vendor's additions. Charts are
// written in it; no other encoding is guessed here (chart_text.hpp tells a
// chart that begins with a byte-order mark).
#pragma once

#include <string>
#include <string_view>

namespace mde {

// The text of `bytes` as UTF-8. Never fails: a byte that begins no character
// (0x80, 0xA0, 0xEB-0xFF, or a lead byte whose pair is no character) is
// dropped by itself and decoding goes on at the very next byte; a lead byte at
// the end is dropped.
std::string decode_shift_jis(std::string_view bytes);

// Decodes bytes that arrive in pieces, as from a file read in blocks: a pair
// cut between two pieces still decodes as its one character.
class ShiftJisStream {
  public:
    // Appends the text of `bytes` to `out`. A lead byte at the end of the piece
    // waits for the next piece; at the end of the stream it is simply never used.
    void decode(std::string_view bytes, std::string& out);

  private:
    int waiting_lead_ = -1;
};

}  // namespace mde
