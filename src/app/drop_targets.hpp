// The controls that take files dropped from the desktop, and the routing of
// a drop to the control under the point where it happened. How drops reach
// the window is the business of a backend: tkdnd, or the platform's own
// drops where there is no tkdnd (Windows).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/tk/interp.hpp"

namespace mde {

// Given the dropped paths, whole and in the drop's order.
using DropHandler = std::function<void(const std::vector<std::string>& paths)>;

class DropTargets;

class DropBackend {
  public:
    virtual ~DropBackend() = default;
    // Makes `widget` take drops of files, handing each to targets.deliver();
    // the first call may set up the main window too. Throws when it cannot.
    virtual void register_target(DropTargets& targets, const std::string& widget) = 0;
    // What brings the drops, as the log names it ("tkdnd").
    virtual std::string mechanism() const = 0;
};

class DropTargets {
  public:
    // Without a backend nothing takes drops.
    DropTargets(tk::Interp& tk, std::unique_ptr<DropBackend> backend);

    bool available() const noexcept { return backend_ != nullptr; }
    // The backend's mechanism(); empty without one.
    std::string mechanism() const { return backend_ ? backend_->mechanism() : std::string(); }

    // Makes `widget` take drops, each handed to `handler`. Throws when the
    // backend cannot; the widget then takes none.
    void add(const std::string& widget, DropHandler handler);

    // The handler of the control that takes drops at a point of the screen,
    // the control itself or one inside it; null over any other.
    const DropHandler* handler_at(int root_x, int root_y) const;
    // A drop on `widget` (or inside it), or at a point of the screen.
    void deliver(const std::string& widget, const std::vector<std::string>& paths) const;
    void deliver_at(int root_x, int root_y, const std::vector<std::string>& paths) const;

  private:
    const DropHandler* handler_of(const std::string& widget) const;

    tk::Interp& tk_;
    std::unique_ptr<DropBackend> backend_;
    std::vector<std::pair<std::string, DropHandler>> targets_;
};

}  // namespace mde
