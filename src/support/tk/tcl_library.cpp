/*
 * Runs Tcl_FindExecutable once per process; later calls and their argv0 are ignored.
 */
#include "support/tk/tcl_library.hpp"

#include <tcl.h>

#include <mutex>

namespace tk {

void init_tcl_library(const char* argv0) {
    static std::once_flag once;
    std::call_once(once, [argv0] { Tcl_FindExecutable(argv0); });
}

}  // namespace tk
