// Characters typed into entry fields, handed to the field in Tcl's own form.
//
// On X11, Tk 8.6.13 gives a typed character beyond U+FFFF (the %A of its key
// event) as four bytes of real UTF-8, where Tcl 8.6 holds such a character as
// a surrogate pair, two three-byte forms; a paste gives the pair. The entry
// counts the four bytes as two characters but steps over them as one, so a
// deletion behind them copies from past the end of its text: stray bytes
// appear in the field, and memory beyond its buffer is read and written.
#pragma once

#include "support/tk/interp.hpp"

namespace tk {

// Rebinds <Key> of the entry classes (TEntry, TCombobox, TSpinbox, Entry) so
// that the typed characters reach the class's own insert step in Tcl's form,
// and their BackSpace and Delete so that a pair of halves goes as one
// character. The themed entries' arrow and word steps pass a pair whole, and
// after a click or a drag the cursor and the selection's ends stand beside a
// pair, never between its halves. Everything else the class does stays as it
// was. Call once per
// interpreter, after Tk is loaded; the binding lives as long as it.
void take_typed_characters_whole(Interp& interp);

}  // namespace tk
