#include "support/file_size_signal.hpp"

namespace mde {

// Windows has no such signal: a write past a quota fails with its error.
void ignore_file_size_signal() noexcept {}

}  // namespace mde
