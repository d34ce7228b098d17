#include "support/desktop_open.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace mde {

bool open_with_desktop(const std::string& utf8_path) noexcept {
#ifdef __APPLE__
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    try {
        std::string program_arg(program);
        std::string path_arg(utf8_path);
        char* argv[] = {program_arg.data(), path_arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            return false;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace mde
