// The monitors of an X11 desktop as RandR lists them (each output, or each
// part of a screen the user named a monitor), cut to the work area the
// window manager announces on the root window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <tk.h>

#include <climits>
#include <memory>
#include <optional>

#include "app/monitors.hpp"

namespace mde {

namespace {

// RandR lists monitors from version 1.5 on.
bool lists_monitors(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &event_base, &error_base) != 0 &&
           XRRQueryVersion(display, &major, &minor) != 0 &&
           (major > 1 || (major == 1 && minor >= 5));
}

// The active monitors, the primary one first: the one a window goes to when
// no other is nearer.
std::vector<editor::Area> randr_monitors(Display* display, Window root) {
    if (!lists_monitors(display)) {
        return {};
    }
    int count = 0;
    const std::unique_ptr<XRRMonitorInfo, decltype(&XRRFreeMonitors)> monitors(
        XRRGetMonitors(display, root, True, &count), XRRFreeMonitors);
    std::vector<editor::Area> areas;
    for (int i = 0; monitors && i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors.get()[i];
        const editor::Area area{monitor.x, monitor.y, monitor.width, monitor.height};
        if (monitor.primary != 0) {
            areas.insert(areas.begin(), area);
        } else {
            areas.push_back(area);
        }
    }
    return areas;
}

// A property of the root window made of 32-bit numbers (which Xlib hands
// over as longs); empty when the window manager has not set it.
std::vector<long> cardinals(Display* display, Window root, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, LONG_MAX, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data);
    const std::unique_ptr<unsigned char, decltype(&XFree)> held(data, XFree);
    if (status != Success || type != XA_CARDINAL || format != 32 || data == nullptr) {
        return {};
    }
    const auto* values = reinterpret_cast<const long*>(data);
    return {values, values + count};
}

// The work area of the current desktop (_NET_WORKAREA holds one x, y, width,
// height for each desktop).
std::optional<editor::Area> desktop_work_area(Display* display, Window root) {
    const std::vector<long> current = cardinals(display, root, "_NET_CURRENT_DESKTOP");
    const std::vector<long> areas = cardinals(display, root, "_NET_WORKAREA");
    const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current.front());
    if (areas.size() / 4 <= desktop) {
        return std::nullopt;
    }
    const long* area = &areas[desktop * 4];
    return editor::Area{static_cast<int>(area[0]), static_cast<int>(area[1]),
                        static_cast<int>(area[2]), static_cast<int>(area[3])};
}

}  // namespace

std::vector<editor::Area> monitor_work_areas(tk::Interp& tk) {
    std::vector<editor::Area> areas;
    std::optional<editor::Area> work_area;
    if (const Tk_Window main_window = Tk_MainWindow(tk.raw()); main_window != nullptr) {
        Display* display = Tk_Display(main_window);
        const Window root = RootWindow(display, Tk_ScreenNumber(main_window));
        areas = randr_monitors(display, root);
        work_area = desktop_work_area(display, root);
    }
    if (areas.empty()) {
        areas.push_back(screen_area(tk));
    }
    if (work_area) {
        for (editor::Area& area : areas) {
            area = editor::within_work_area(area, *work_area);
        }
    }
    return areas;
}

}  // namespace mde
