// Text crossing between the program and Tcl. The program holds real UTF-8;
// Tcl 8.6 holds a NUL as the two bytes C0 80 and a character beyond U+FFFF as
// a surrogate pair, so every text is converted at the boundary.
//
// Tk's cursor can stop between the two halves of a pair, so a text read back
// from a field may hold one half alone. The conversion never fails on it: a
// lone surrogate comes out in its three-byte form (ED A0..BF xx), the form in
// which the program's texts hold one read from a JSON escape. Such a text is
// no well-formed UTF-8 (is_utf8() says so), which is how the editor tells it.
#pragma once

#include <tcl.h>

#include <string>
#include <string_view>
#include <vector>

namespace tk {

// A new Tcl object (reference count 0) holding the UTF-8 text.
Tcl_Obj* new_text(std::string_view utf8);

// The text of a Tcl object as UTF-8.
std::string text_of(Tcl_Obj* obj);

// Tcl's internal form of a UTF-8 text, and back.
std::string to_tcl_form(std::string_view utf8);
std::string from_tcl_form(std::string_view tcl_form);

// The elements of a Tcl list given as UTF-8 text. Throws std::runtime_error
// when the text is not a well-formed list.
std::vector<std::string> split_list(std::string_view list);

}  // namespace tk
