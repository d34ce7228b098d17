// A virtual display of the test's own, and real key input to it.
//
// Keys sent through the X server reach whichever window has the focus on
// that display, so a test that sends them must not share its display with
// tests running beside it: this one starts its own Xvfb and points DISPLAY
// at it for the rest of the process (ctest runs each case in a process of
// its own). Create it before any tk::Interp.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/tk/interp.hpp"

extern char** environ;

namespace mde::testing {

// Starts a program with the given arguments; throws when it cannot.
inline pid_t spawn(const std::vector<std::string>& args,
                   posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    return pid;
}

class PrivateDisplay {
  public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            throw std::runtime_error("no pipe for Xvfb");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                     &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes the display's number once it takes connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            throw std::runtime_error("Xvfb did not start");
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~PrivateDisplay() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  private:
    pid_t pid_ = 0;
};

// Runs xdotool with `args` on the display, handling the window's events
// meanwhile: xdotool maps a spare key to a character that the keyboard lacks
// for about half its --delay, and the window must read the key while the
// mapping stands (give such characters a generous delay). Throws when
// xdotool fails.
inline void xdotool(tk::Interp& tk, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid = spawn(command);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        tk.process_events();
        usleep(2000);
    }
    for (int i = 0; i < 50; ++i) {  // what arrived last
        tk.process_events();
        usleep(2000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("xdotool failed");
    }
}

}  // namespace mde::testing
