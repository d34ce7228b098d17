// The monitors the desktop has now: their work areas (the part that windows
// use, less the task bar or the panels), in the coordinates Tk's wm geometry
// takes. On Windows and on Linux (X11) every monitor, the primary one first;
// elsewhere the screen Tk opened, as one monitor.
#pragma once

#include <vector>

#include "editor/window_geometry.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// Never empty: with nothing better known, the screen Tk reports.
std::vector<editor::Area> monitor_work_areas(tk::Interp& tk);

// The whole screen Tk opened, as one area.
editor::Area screen_area(tk::Interp& tk);

// Where the pointer is, in the same coordinates.
editor::Point pointer_position(tk::Interp& tk);

}  // namespace mde
