// Reading JSON text: RFC 8259 plus NaN, Infinity and -Infinity; whole numbers
// kept exactly; objects keep their member order (a repeated name keeps its
// first place and its last value). UTF-8 only, no byte-order mark.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace json {

// A text that is not valid UTF-8, or not JSON. what() says what and where
// ("line L column C").
class ParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Nesting deeper than this fails the read instead of exhausting the stack.
inline constexpr int kMaxDepth = 1000;
// A whole number with more digits than this fails the read.
inline constexpr std::size_t kMaxIntegerDigits = 4300;

Value parse(std::string_view text);

// Reads and parses a whole file in pieces, so a large file is never held
// twice. Throws std::runtime_error (the OS message and the path) when the
// file cannot be read, ParseError ("<path>: <what> at line L column C") when
// its content is not UTF-8 JSON.
Value parse_file(const std::string& utf8_path);

// The same reading as parse() and parse_file(), with the same errors, that
// keeps nothing: it only proves that the text is UTF-8 JSON.
void check(std::string_view text);
void check_file(const std::string& utf8_path);

}  // namespace json
