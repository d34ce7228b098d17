// The tkdnd extension, which lets controls accept files dropped from the desktop.
#pragma once

#include "support/tk/interp.hpp"

namespace mde {

// Loads tkdnd into the interpreter ("package require tkdnd"); loading it again
// is harmless. Throws tk::Error with Tcl's message when it is not there.
void require_tkdnd(tk::Interp& tk);

// Whether tkdnd could be loaded. Never fails, logs nothing.
bool probe_tkdnd(tk::Interp& tk) noexcept;

}  // namespace mde
