// The monitors of an X11 desktop, each case on a virtual display of its own
// whose screen xrandr splits into monitors: the display the other tests
// share keeps its one screen.
#include "app/monitors.hpp"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/window_geometry.hpp"
#include "support/tk/interp.hpp"
#include "support/watchdog.hpp"

extern char** environ;

namespace {

// Starts `args` with its output to /dev/null, `close_fd` closed in it (the
// other descriptors stay open there).
pid_t spawn(const std::vector<std::string>& args, int close_fd = -1) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (close_fd >= 0) {
        posix_spawn_file_actions_addclose(&actions, close_fd);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int run(const std::vector<std::string>& args) {
    const pid_t pid = spawn(args);
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Xvfb on a display number it picks itself (-displayfd), so that displays
// started side by side never collide; ended with the object.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::vector<std::string>& options) {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(ends[1]),
                                      "-screen",   "0",          "3840x1080x24",
                                      "-nolisten", "tcp"};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = spawn(args, ends[0]);
        close(ends[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ends[0]);
        if (!number.empty()) {
            name_ = ":" + number;
            // Held open to the end: Xvfb forgets its monitors when its last
            // client leaves.
            display_ = XOpenDisplay(name_.c_str());
        }
    }
    ~VirtualDisplay() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool open() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }

    // xrandr --setmonitor NAME W/MMWxH/MMH+X+Y OUTPUT ("*NAME" for the primary).
    bool set_monitor(const std::string& name, const std::string& geometry,
                     const std::string& output) {
        return run({"xrandr", "--display", name_, "--setmonitor", name, geometry, output}) == 0;
    }

    // A property of the root window that a window manager sets.
    void set_root_cardinals(const char* property, const std::vector<long>& values) {
        XChangeProperty(display_, DefaultRootWindow(display_),
                        XInternAtom(display_, property, False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(display_, False);
    }

  private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// The monitors the editor finds on `display`, as "WxH+X+Y" texts, asked in a
// child process: Tk keeps its connection to a display until the program ends.
std::string work_areas_on(const VirtualDisplay& display) {
    return mde::testing::in_child_with_watchdog([&] {
        setenv("DISPLAY", display.name().c_str(), 1);
        tk::Interp tk;
        std::string text;
        for (const mde::editor::Area& area : mde::monitor_work_areas(tk)) {
            text += (text.empty() ? "" : " ") +
                    mde::editor::geometry_text({area.width, area.height}, area.x, area.y);
        }
        return text;
    });
}

// 3840x1080 split in two; the left monitor takes the screen's one output
// (so RandR lists no monitor for the output itself), the right has none.
constexpr const char* kLeft = "1920/508x1080/286+0+0";
constexpr const char* kRight = "1920/508x1080/286+1920+0";

TEST(MonitorWorkAreas, EveryMonitorThatRandRListsThePrimaryFirst) {
    const struct {
        const char* what;
        std::vector<std::string> xvfb_options;
        bool split;
        std::vector<long> current_desktop;
        std::vector<long> work_areas;
        std::string expected;
    } cases[] = {
        {"two monitors", {}, true, {}, {}, "1920x1080+1920+0 1920x1080+0+0"},
        {"two monitors, a panel and a dock on the current desktop",
         {},
         true,
         {1},
         {0, 0, 3840, 1080, 0, 24, 3776, 1056},
         "1856x1056+1920+24 1920x1056+0+24"},
        {"two monitors, a panel on the only desktop",
         {},
         true,
         {},
         {0, 0, 3840, 1040},
         "1920x1040+1920+0 1920x1040+0+0"},
        {"a current desktop without a work area",
         {},
         true,
         {3},
         {0, 24, 3840, 1056},
         "1920x1080+1920+0 1920x1080+0+0"},
        {"the screen's own output", {}, false, {}, {}, "3840x1080+0+0"},
        {"no RandR: the screen", {"-extension", "RANDR"}, false, {}, {}, "3840x1080+0+0"},
        {"no RandR: the screen less the panel",
         {"-extension", "RANDR"},
         false,
         {},
         {0, 0, 3840, 1050},
         "3840x1050+0+0"},
    };
    for (const auto& c : cases) {
        VirtualDisplay display(c.xvfb_options);
        ASSERT_TRUE(display.open()) << c.what << ": Xvfb did not start";
        if (c.split) {
            ASSERT_TRUE(display.set_monitor("left", kLeft, "screen")) << c.what;
            ASSERT_TRUE(display.set_monitor("*right", kRight, "none")) << c.what;
        }
        if (!c.current_desktop.empty()) {
            display.set_root_cardinals("_NET_CURRENT_DESKTOP", c.current_desktop);
        }
        if (!c.work_areas.empty()) {
            display.set_root_cardinals("_NET_WORKAREA", c.work_areas);
        }
        EXPECT_EQ(work_areas_on(display), c.expected) << c.what;
    }
}

}  // namespace
