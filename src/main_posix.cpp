#include "program_start.hpp"

namespace mde {

// The error stream is where a refusal is read.
void show_refusal(const std::string&) {}

// Tcl finds its library where the system installed it.
void prepare_tcl_library() {}

}  // namespace mde

int main(int argc, char** argv) {
    return mde::run_editor(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}
