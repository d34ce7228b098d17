/*
 * Hands a path to the desktop's associated application and reports nothing back. On Windows it
 * uses ShellExecuteW's "open"; elsewhere it spawns open or xdg-open and waits for it to exit.
 * Every failure, thrown or returned, is dropped.
 */
#include "support/desktop_open.hpp"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>

#include "support/paths.hpp"
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;
#endif

namespace mde {

#ifdef _WIN32

void open_with_desktop(const std::string& utf8_path) noexcept {
    try {
        std::wstring path = path_from_utf8(utf8_path).wstring();
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } catch (...) {
    }
}

#else

void open_with_desktop(const std::string& utf8_path) noexcept {
#ifdef __APPLE__
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    try {
        std::string program_arg(program);
        std::string path_arg(utf8_path);
        // posix_spawnp takes mutable char pointers, so both arguments are copied into strings
        // first.
        char* argv[] = {program_arg.data(), path_arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            return;
        }
        int status = 0;
        // Waits again when a signal interrupts, so an interrupt does not leave the child unreaped.
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
    } catch (...) {
    }
}

#endif

}  // namespace mde
