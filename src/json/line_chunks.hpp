// Reading a file in pieces that end at a line feed, or between two tokens of
// a long line.
//
// No JSON token and no UTF-8 sequence can hold a line feed, white space
// outside a text or a bracket, so a parser fed such pieces never meets a
// token or a character cut in two, and the file is never held in memory as a
// whole.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.hpp"

namespace json {

// A source of text in pieces; `last` turns true with the final piece.
class ChunkSource {
  public:
    virtual ~ChunkSource() = default;
    virtual std::string_view next(bool& last) = 0;
};

// The whole text as one final piece.
class WholeText : public ChunkSource {
  public:
    explicit WholeText(std::string_view text) : text_(text) {}
    std::string_view next(bool& last) override {
        last = true;
        return text_;
    }

  private:
    std::string_view text_;
};

// A file in pieces of about `chunk_size` bytes, each ending with a line feed
// but the last. A line longer than that is cut after white space, a comma, a
// colon or a bracket outside a text, so that a long line (a file written
// without line breaks, a run of blanks) never has to fit in memory whole;
// only a single token longer than a piece makes its piece longer. A piece
// stays valid until the next call. Throws std::runtime_error with the OS
// message and the path when the file cannot be opened or read.
class LineChunkFile : public ChunkSource {
  public:
    static constexpr std::size_t kDefaultChunkSize = std::size_t{1} << 20;

    explicit LineChunkFile(const std::string& utf8_path,
                           std::size_t chunk_size = kDefaultChunkSize);
    std::string_view next(bool& last) override;

  private:
    // Finds the last place in a line where it can be cut between tokens:
    // follows the line from its start, inside texts or outside. A line that
    // is not JSON gets cuts all the same; the parser refuses it at the same
    // place whatever they are, as no cut splits a character.
    class CutInLine {
      public:
        // The bytes `line[0, size)` of a line that begins outside a text, of
        // which the first ones may have been seen by an earlier call; 0 when
        // there is no place to cut yet.
        std::size_t advance(const char* line, std::size_t size);

      private:
        std::size_t scanned_ = 0;
        std::size_t cut_ = 0;
        bool in_text_ = false;
        bool escaped_ = false;
    };

    std::string path_;
    mde::FilePtr file_;
    std::size_t chunk_size_;
    std::vector<char> buffer_;
    std::size_t carry_begin_ = 0;  // bytes after the last line feed handed out
    std::size_t carry_end_ = 0;
    bool at_end_ = false;
};

}  // namespace json
