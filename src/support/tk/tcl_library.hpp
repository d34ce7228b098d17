// The Tcl library's one-time process set-up (encodings, notifier), which must
// come before any interpreter or encoding is used.
#pragma once

namespace tk {

// argv0, the program's own path as it was started, lets Tcl find its script
// library next to the program where it is installed that way. Only the first
// call counts.
void init_tcl_library(const char* argv0 = nullptr);

}  // namespace tk
