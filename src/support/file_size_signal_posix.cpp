/*
 * Ignores SIGXFSZ with no #ifdef, so this build needs the signal defined.
 */
#include <csignal>

#include "support/file_size_signal.hpp"

namespace mde {

void ignore_file_size_signal() noexcept {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace mde
