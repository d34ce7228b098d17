// Runs a step that must not block in a child process that an alarm ends: a
// regression that blocks fails its test instead of hanging the run.
#pragma once

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>

namespace mde::testing {

// What `step` returns (or the text of what it throws), "blocked" when the
// alarm ended it, "ended abnormally" for any other end.
inline std::string in_child_with_watchdog(const std::function<std::string()>& step,
                                          unsigned seconds = 10) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        ::alarm(seconds);
        std::string result;
        try {
            result = step();
        } catch (const std::exception& e) {
            result = e.what();
        }
        const ssize_t written = ::write(pipe_ends[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return "blocked";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "ended abnormally";
    }
    return result;
}

}  // namespace mde::testing

#endif
