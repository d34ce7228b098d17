// The Tcl library's one-time process set-up (encodings, notifier), which must
// come before any interpreter or encoding is used.
#pragma once

namespace tk {

void init_tcl_library();

}  // namespace tk
