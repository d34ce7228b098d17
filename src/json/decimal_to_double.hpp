// A JSON number's text as the nearest double, whichever C++ library is there.
#pragma once

#include <charconv>

namespace json {

// Reads [first, last), a number in JSON's grammar, as std::from_chars does:
// ptr past what was read, errc::result_out_of_range when the value is too
// large for a double or too small to be anything but zero. libc++ before
// version 20 (Apple's among them) has no std::from_chars for double; there
// strtod_l with the C locale stands in.
std::from_chars_result decimal_to_double(const char* first, const char* last, double& value);

}  // namespace json
