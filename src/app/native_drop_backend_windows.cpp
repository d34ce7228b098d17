// Drops of files the Windows way. The window that Tk made for the root
// window "." accepts files (DragAcceptFiles), and a subclass of its window
// procedure takes WM_DROPFILES: the dropped paths, whole and in the drop's
// order, go with the drop's point on the screen to the control there.
//
// It is the root window's own window (`winfo id .`) that accepts, not the
// wrapper around it that `wm frame .` names: Tk makes the wrapper only when
// it maps the window, and makes a new one when some of the window's
// attributes change, while the root window's own lives as long as "." does.
// A drop on a control inside it reaches it all the same: Windows hands a
// drop to the nearest window that accepts files, from the one under the
// point outwards.
#include "app/native_drop_backend.hpp"

// <windows.h> before the headers that build on it.
#include "support/windows_api.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

constexpr UINT_PTR kSubclassId = 0x4D444544;  // "MDED"
constexpr UINT kCountFiles = 0xFFFFFFFF;

// The paths of a drop in its order, in UTF-8. A path that UTF-8 cannot
// hold (a lone surrogate) names no file the editor can open: it is left
// out, with a line that says so.
std::vector<std::string> dropped_paths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, kCountFiles, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring path(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, index, path.data(), static_cast<UINT>(path.size())));
        try {
            paths.push_back(path_to_utf8(std::filesystem::path(path)));
        } catch (const std::exception& e) {
            log(std::string("[WARN] a dropped path cannot be read: ") + e.what());
        }
    }
    return paths;
}

// Where the drop happened, on the screen: Windows gives a point in the
// window's client area in client coordinates, any other in screen ones.
POINT drop_point(HDROP drop, HWND window) {
    POINT point{};
    if (DragQueryPoint(drop, &point)) {
        ClientToScreen(window, &point);
    }
    return point;
}

// Gives the drop's memory back to Windows, whatever happens.
struct FinishedDrop {
    HDROP drop;
    ~FinishedDrop() { DragFinish(drop); }
};

class WindowsDropBackend : public DropBackend {
  public:
    explicit WindowsDropBackend(tk::Interp& tk) : tk_(tk) {}
    ~WindowsDropBackend() override { _stop_accepting(); }
    WindowsDropBackend(const WindowsDropBackend&) = delete;
    WindowsDropBackend& operator=(const WindowsDropBackend&) = delete;

    // Every control is served by the one window that accepts files.
    void register_target(DropTargets& targets, const std::string&) override {
        if (window_ == nullptr) {
            _accept_files(targets);
        }
    }

    std::string mechanism() const override {
        return "Windows file drops (DragAcceptFiles, WM_DROPFILES)";
    }

  private:
    void _accept_files(DropTargets& targets) {
        const std::string id = tk_.call({"winfo", "id", "."});
        const auto window =
            reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(id, nullptr, 16)));
        if (!IsWindow(window)) {
            throw std::runtime_error("the main window " + id + " is no window of Windows");
        }
        if (!SetWindowSubclass(window, &WindowsDropBackend::window_procedure, kSubclassId,
                               reinterpret_cast<DWORD_PTR>(this))) {
            throw std::runtime_error("the main window's procedure cannot take drops");
        }
        DragAcceptFiles(window, TRUE);
        window_ = window;
        targets_ = &targets;
    }

    void _stop_accepting() noexcept {
        if (window_ != nullptr && IsWindow(window_)) {
            DragAcceptFiles(window_, FALSE);
            RemoveWindowSubclass(window_, &WindowsDropBackend::window_procedure, kSubclassId);
        }
        window_ = nullptr;
    }

    // Runs from the event loop, as every message of the window does; nothing
    // may leave it towards Windows: a failure goes to the failure policy.
    void _take_drop(HDROP drop) noexcept {
        try {
            std::vector<std::string> paths;
            POINT point{};
            {
                const FinishedDrop finished{drop};
                paths = dropped_paths(drop);
                point = drop_point(drop, window_);
            }
            targets_->deliver_at(point.x, point.y, paths);
        } catch (...) {
            tk_.handle_failure(tk::Entry::user_action);
        }
    }

    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam, UINT_PTR, DWORD_PTR data) {
        auto* self = reinterpret_cast<WindowsDropBackend*>(data);
        if (message == WM_DROPFILES) {
            self->_take_drop(reinterpret_cast<HDROP>(wparam));
            return 0;
        }
        if (message == WM_NCDESTROY) {
            // The window is going: a later one may get its handle.
            RemoveWindowSubclass(window, &WindowsDropBackend::window_procedure, kSubclassId);
            self->window_ = nullptr;
        }
        return DefSubclassProc(window, message, wparam, lparam);
    }

    tk::Interp& tk_;
    DropTargets* targets_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<DropBackend> native_drop_backend(tk::Interp& tk) {
    return std::make_unique<WindowsDropBackend>(tk);
}

}  // namespace mde
