#include "support/process.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace mde {

std::uint64_t process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

// A process of another user answers EPERM: it runs.
bool process_runs(std::uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) {
        return false;
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace mde
