// Reading a stored value, or a typed text, as a whole number: the rule that
// song ids and the form's whole-number fields share.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "json/value.hpp"
#include "editor/whole_number.hpp"

namespace mde::editor {

// A value or text that is no whole number. what() reads, for example,
// "data[12].song_id: 'abc' is not a whole number".
class NotAWholeNumber : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An optional "+" or "-", then decimal digits, with Unicode white space
// around it ignored. Any Unicode decimal digit counts ("１２" is 12), and a
// single "_" may stand between two digits ("1_000"). Throws NotAWholeNumber
// for anything else; `where`, when given, begins the message.
WholeNumber whole_number_from_text(std::string_view text, std::string_view where = {});

// A whole number as it is; a fractional number truncated toward zero (NaN
// and the infinities refused); true and false as 1 and 0; a text by
// whole_number_from_text(). Null, arrays and objects throw NotAWholeNumber.
WholeNumber whole_number_from_value(const json::Value& value, std::string_view where = {});

}  // namespace mde::editor
