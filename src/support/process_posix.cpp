/*
 * Answers process questions with POSIX calls: the id, the host name, the PID namespace through
 * linux_calls, and liveness by a null signal.
 */
#include "support/process.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/linux_calls.hpp"

namespace mde {

std::uint64_t process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

std::string host_name() {
    char host[256] = {};
    // One byte is held back, so the zeroed buffer stays terminated even when the name fills it.
    return ::gethostname(host, sizeof host - 1) == 0 ? host : "";
}

std::string process_namespace() {
    return linux_calls::pid_namespace();
}

// A process of another user answers EPERM: it runs.
bool process_runs(std::uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    // Zero and ids that do not fit pid_t are refused, since kill() would take 0 or a negative
    // value as a process group.
    if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) {
        return false;
    }
    // Signal 0 only checks whether the process exists; nothing is delivered.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace mde
