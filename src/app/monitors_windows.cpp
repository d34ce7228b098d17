/*
 * Lists the work area of each monitor Windows reports. EnumDisplayMonitors calls add_monitor once
 * per monitor, which adds to the vector passed through the LPARAM, with the primary one first; an
 * empty result falls back to Tk's screen.
 */
#include "app/monitors.hpp"
#include "support/windows_api.hpp"

namespace mde {

namespace {

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC /*dc*/, LPRECT /*area*/, LPARAM found) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose info cannot be read is left out.
    if (GetMonitorInfoW(monitor, &info) != 0) {
        auto& areas = *reinterpret_cast<std::vector<editor::Area>*>(found);
        const RECT& work = info.rcWork;
        // RECT gives edges and Area gives a size, so rcWork {0, 0, 1920, 1040} becomes width 1920
        // and height 1040.
        const editor::Area area{work.left, work.top, work.right - work.left,
                                work.bottom - work.top};
        // The primary monitor first: the one a window goes to when no other
        // is nearer.
        if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
            areas.insert(areas.begin(), area);
        } else {
            areas.push_back(area);
        }
    }
    // TRUE goes on to the next monitor.
    return TRUE;
}

}  // namespace

std::vector<editor::Area> monitor_work_areas(tk::Interp& tk) {
    std::vector<editor::Area> areas;
    EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        areas.push_back(screen_area(tk));
    }
    return areas;
}

}  // namespace mde
