// Where Tcl and Tk find their script libraries on Windows: beside the program.
#pragma once

namespace mde {

// Points Tcl and Tk at lib/tcl8.6 and lib/tk8.6 in the program's own folder,
// whatever the working directory is. A TCL_LIBRARY or TK_LIBRARY set for
// another Tcl installed on the machine would not match this one, so the
// folders beside the program win whenever they are there. Call it before Tcl
// is initialised.
void use_tcl_library_beside_program();

}  // namespace mde
