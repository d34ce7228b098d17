// A drag source that drops files on the window under a point of the screen,
// speaking XDND (version 5) over its own X connection: the drop reaches the
// target exactly as one from a file manager would.
//
// It never waits: step() handles what has arrived and returns, so a test
// whose target runs on the same thread can take turns with the target's
// event loop. The target may ask for the files from within a nested event
// loop of its own; step() must then run from there too, for example from a
// handler for connection_fd() becoming readable.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mde::testing {

class XdndSource {
  public:
    // Connects to the display in DISPLAY and takes the drag selection; the
    // drag itself starts with the first step(). Paths are absolute, in UTF-8.
    // The drag is meant for the window that holds the X window `within`:
    // another window over the point ends it before any message.
    // Throws std::runtime_error when there is no display.
    XdndSource(const std::vector<std::string>& paths, int root_x, int root_y, unsigned long within);
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Handles every event that has arrived and sends what follows from them.
    // Returns true once the drag has ended, finished or failed.
    bool step();

    // Whether the target said it finished the drop.
    bool finished() const noexcept;
    // The action the target says it performed, such as "XdndActionCopy";
    // empty when it names none.
    const std::string& action() const noexcept;
    // Why the drag ended without an XdndFinished; empty otherwise.
    const std::string& failure() const noexcept;
    // Whether it ended so because another window lay over the point.
    bool covered() const noexcept;

    // The connection's socket, readable when an event may be waiting.
    int connection_fd() const noexcept;

  private:
    // Xlib stays out of this header: its macros (None, Status, Bool) clash
    // with names in the code that includes it.
    struct Drag;
    std::unique_ptr<Drag> drag_;
};

}  // namespace mde::testing
