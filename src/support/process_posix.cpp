#include "support/process.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace mde {

std::uint64_t process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

std::string host_name() {
    char host[256] = {};
    return ::gethostname(host, sizeof host - 1) == 0 ? host : "";
}

std::string process_namespace() {
#ifdef __linux__
    struct stat namespace_link {};
    if (::stat("/proc/self/ns/pid", &namespace_link) == 0) {
        return std::to_string(namespace_link.st_ino);
    }
#endif
    return "";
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
