#include "support/tk/tcl_library.hpp"

#include <tcl.h>

#include <mutex>

namespace tk {

void init_tcl_library() {
    static std::once_flag once;
    std::call_once(once, [] { Tcl_FindExecutable(nullptr); });
}

}  // namespace tk
