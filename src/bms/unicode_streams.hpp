// UTF-8 and UTF-16 text that arrives in pieces, as from a file read in
// blocks, turned into well-formed UTF-8. Like Shift_JIS, decoding never fails:
// what is no character is dropped, and a character cut between two pieces
// still decodes as its one character.
#pragma once

#include <string>
#include <string_view>

namespace mde {

// Keeps every well-formed UTF-8 sequence; a byte that begins none is dropped
// by itself and decoding goes on at the very next byte.
class Utf8Stream {
  public:
    void decode(std::string_view bytes, std::string& out);

  private:
    std::string waiting_;  // the start of a sequence that the next piece may end
};

// UTF-16 in either byte order. A surrogate that is not one half of a pair is
// dropped; an odd byte at the end of the stream is never used.
class Utf16Stream {
  public:
    explicit Utf16Stream(bool big_endian) : big_endian_(big_endian) {}
    void decode(std::string_view bytes, std::string& out);

  private:
    void take(char16_t unit, std::string& out);

    bool big_endian_;
    int waiting_byte_ = -1;
    char16_t waiting_high_ = 0;  // a high surrogate that waits for its low one
};

}  // namespace mde
