// The main window's sizes, worked out from the display's scaling, what the
// window's content asks for and the screen it is on. Pure: the window layer
// asks Tk for the numbers and applies the result.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mde::editor {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// Tk's scaling (pixels per point) on a 96 dpi display, the one the window's
// pixel sizes are drawn for: a display at 192 dpi (scaling 2.666...) gets
// every size twice as large.
inline constexpr double REFERENCE_SCALING = 96.0 / 72.0;

// Room left on the screen for the desktop's panels and the window's frame.
inline constexpr int SCREEN_MARGIN_WIDTH = 16;
inline constexpr int SCREEN_MARGIN_HEIGHT = 48;

// A distance in pixels on the reference display, at this display's scaling.
int scaled_px(int px, double scaling);

// A distance of `px` pixels on the reference display as Tk's points ("6p"
// for 8), which Tk turns into pixels at the display's scaling.
std::string scaled_distance(int px);

struct WindowSizes {
    Size initial;
    Size minimum;
};

// What the window's content asks for: `needed` shows every control whole;
// `roomy` gives the song list its share of the width beside the form too.
struct ContentSizes {
    Size needed;
    Size roomy;
};

// The initial size is the larger of the designed size and the roomy content,
// the minimum the larger of the designed minimum and the needed content, both
// designed sizes scaled to the display. Neither is larger than the screen
// less its margin: there the form scrolls.
WindowSizes window_sizes(Size designed, Size designed_minimum, ContentSizes content, double scaling,
                         Size screen);

// A window's size and place on the screen.
struct Placement {
    Size size;
    int x = 0;
    int y = 0;
};

// "WxH+X+Y" as Tk's wm geometry gives it ("+-5" for a negative place);
// nothing for any other text.
std::optional<Placement> parse_geometry(std::string_view text);

// A rectangle of the desktop in the coordinates Tk's wm geometry takes: a
// monitor's work area (the part that windows use, less the task bar or the
// panels). A monitor left or above the primary one has negative coordinates.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Area&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
};

// The part of `monitor` that lies within `work_area`, the desktop's work area
// as X11 window managers give it (one rectangle over every monitor, less the
// panels); the whole monitor when no part of it does.
Area within_work_area(Area monitor, Area work_area);

// The work area of the monitor that holds `point`, or else of the one nearest
// to it (the first of equally near ones); an empty area when there is none.
Area area_at(std::span<const Area> monitors, Point point);

// How far a remembered window may stand beyond a screen's edge and still be
// put back where it was: Windows reports a window flush with an edge a few
// pixels beyond it (its invisible resize border).
inline constexpr int EDGE_SLACK = 16;

// Where a remembered place puts the window on today's monitors: nothing when
// less than half of it is on them (a monitor may be gone). Its size is raised
// to `minimum` and kept within the monitors it stands on; a place more than
// EDGE_SLACK beyond their outer edges is moved in.
std::optional<Placement> restored_placement(const Placement& saved, std::span<const Area> monitors,
                                            Size minimum);

// The first place of a window of `size`: in the middle of `area`, with
// `frame_height` more for what stands above and below it (its menu bar, the
// window manager's title bar) shared out above and below; never above or left
// of the area's corner.
Placement centered_placement(Size size, Area area, int frame_height);

// Where the window starts: the remembered place when most of it is on the
// monitors now, else the middle of the monitor under the pointer.
Placement start_placement(const std::optional<Placement>& remembered,
                          std::span<const Area> monitors, Point pointer, WindowSizes sizes,
                          int frame_height);

// "WxH" or "WxH+X+Y" as Tk's wm geometry takes it.
std::string geometry_text(Size size);
std::string geometry_text(Size size, int x, int y);

}  // namespace mde::editor
