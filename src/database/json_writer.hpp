// Writing JSON text in the editor's fixed layout: members in their own order,
// one item a line, `indent` spaces a level, ": " after names, non-ASCII
// written as it is, the native line ending, no line break at the end.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "database/json_value.hpp"

namespace json {

#ifdef _WIN32
inline constexpr const char* kNativeNewline = "\r\n";
#else
inline constexpr const char* kNativeNewline = "\n";
#endif

// A text holding a lone surrogate has no UTF-8 form. where() is the path of
// the offending value, for example "data[12].title".
class UnwritableText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole value as text. Throws UnwritableText.
std::string to_text(const Value& value, int indent, const char* newline = kNativeNewline);

}  // namespace json
