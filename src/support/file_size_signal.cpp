/*
 * Where the system defines SIGXFSZ, ignores it, so an oversized write fails instead.
 */
#include "support/file_size_signal.hpp"

#include <csignal>

namespace mde {

void ignore_file_size_signal() noexcept {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace mde
