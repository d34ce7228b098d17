// The start of the program, shared by every system, and what each system
// adds to it (main_posix.cpp, main_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace mde {

// Runs the editor with the program's arguments (its name left out) and
// returns the exit status.
int run_editor(const char* argv0, const std::vector<std::string>& args);

// Shows a refusal of the arguments where a user sees it, besides the error
// stream: a windowed program on Windows has no console.
void show_refusal(const std::string& text);

// Readies what Tcl needs from this system before it starts.
void prepare_tcl_library();

}  // namespace mde
