// The text form of a stored value: how list rows, the search and the form
// fields show it.
#pragma once

#include <cstddef>
#include <string>

#include "json/value.hpp"

namespace mde::editor {

// A text as it is; a whole number in decimal with "-" when negative; any
// other value as its JSON text on one line, numbers spelled as the database
// file spells them (1.5, 100.0, NaN, Infinity), arrays as [1, 2], objects as
// {"a": 1}, and texts inside them quoted with only '"', '\' and control
// characters escaped.
std::string text_form(const json::Value& value);
// Appends text_form(value) to `out`.
void append_text_form(std::string& out, const json::Value& value);

// text_form() fit for an error message: at most `max_code_points` code points
// and "…" when cut, bytes that are not UTF-8 (a lone surrogate) shown as U+FFFD.
std::string shown_value(const json::Value& value, std::size_t max_code_points = 40);

}  // namespace mde::editor
