/*
 * Spawns the program that MDE_DESKTOP_OPENER names, with the path as its one argument, and waits
 * for it. A failed start, a nonzero exit or a kill by a signal becomes a message for the user;
 * nullopt means the program ended without either.
 */
#include "support/desktop_open.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

#include "support/os_error.hpp"

extern char** environ;

namespace mde {

namespace {

// What xdg-open's exit statuses mean (its manual's words, in Japanese).
std::string opener_failure(const std::string& program, int status) {
    // Statuses 2, 3 and 4 get their own text; any other, such as 1, names the program and the
    // number.
    switch (status) {
        case 2:
            return "ファイルがありません";
        case 3:
            return program + " に必要なプログラムがありません";
        case 4:
            return "このファイルを開くプログラムがありません";
        default:
            return program + " が終了コード " + std::to_string(status) + " で終わりました";
    }
}

}  // namespace

std::optional<std::string> open_with_desktop(const std::string& utf8_path) noexcept {
    const char* program = MDE_DESKTOP_OPENER;
    try {
        std::string program_arg(program);
        std::string path_arg(utf8_path);
        char* argv[] = {program_arg.data(), path_arg.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
        // ENOENT means there is no such program on the search path; other spawn errors are worded
        // by error_text.
        if (spawned == ENOENT) {
            return program_arg + " が見つかりません";
        }
        if (spawned != 0) {
            return program_arg + " を起動できません（" +
                   error_text(std::error_code(spawned, std::generic_category())) + "）";
        }
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            return opener_failure(program_arg, WEXITSTATUS(status));
        }
        // A child killed by a signal has no exit status to read.
        if (WIFSIGNALED(status)) {
            return program_arg + " が途中で終わりました";
        }
        return std::nullopt;
    } catch (...) {
        // Any exception, such as a failed allocation, becomes a general message, so nothing leaves
        // this noexcept function.
        return std::string("ファイルを開けません");
    }
}

}  // namespace mde
