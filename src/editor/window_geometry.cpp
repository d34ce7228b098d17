#include "editor/window_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mde::editor {

int scaled_px(int px, double scaling) {
    if (!(scaling > 0.0) || !std::isfinite(scaling)) {
        return px;
    }
    return static_cast<int>(std::lround(px * scaling / REFERENCE_SCALING));
}

std::string scaled_distance(int px) {
    // 3/4 point per reference pixel: whole points and a quarter's fraction.
    const int quarters = px * 3;
    std::string text = std::to_string(quarters / 4);
    const char* const fractions[] = {"", ".25", ".5", ".75"};
    text += fractions[quarters % 4 < 0 ? -(quarters % 4) : quarters % 4];
    if (quarters < 0 && quarters / 4 == 0 && quarters % 4 != 0) {
        text = "-" + text;
    }
    return text + "p";
}

namespace {

Size larger(Size a, Size b) {
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

Size within_screen(Size size, Size screen) {
    // A screen too small to tell (or none) leaves the size alone.
    const int room_width = std::max(screen.width - SCREEN_MARGIN_WIDTH, 1);
    const int room_height = std::max(screen.height - SCREEN_MARGIN_HEIGHT, 1);
    return {screen.width > 0 ? std::min(size.width, room_width) : size.width,
            screen.height > 0 ? std::min(size.height, room_height) : size.height};
}

Size scaled(Size size, double scaling) {
    return {scaled_px(size.width, scaling), scaled_px(size.height, scaling)};
}

}  // namespace

WindowSizes window_sizes(Size designed, Size designed_minimum, ContentSizes content, double scaling,
                         Size screen) {
    const Size minimum =
        within_screen(larger(scaled(designed_minimum, scaling), content.needed), screen);
    const Size initial =
        larger(within_screen(larger(scaled(designed, scaling), content.roomy), screen), minimum);
    return {initial, minimum};
}

namespace {

// A whole number of at most six digits, with a sign when `signed_number`;
// moves `text` past it.
std::optional<int> take_number(std::string_view& text, bool signed_number) {
    bool negative = false;
    if (signed_number && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits == 6) {
            return std::nullopt;
        }
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return negative ? -value : value;
}

bool take_char(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<Placement> parse_geometry(std::string_view text) {
    const std::optional<int> width = take_number(text, false);
    if (!width || !take_char(text, 'x')) {
        return std::nullopt;
    }
    const std::optional<int> height = take_number(text, false);
    if (!height || !take_char(text, '+')) {
        return std::nullopt;
    }
    const std::optional<int> x = take_number(text, true);
    if (!x || !take_char(text, '+')) {
        return std::nullopt;
    }
    const std::optional<int> y = take_number(text, true);
    if (!y || !text.empty()) {
        return std::nullopt;
    }
    return Placement{{*width, *height}, *x, *y};
}

namespace {

// The length of [start, start + length) that lies within [from, from + room).
long long overlap(int start, int length, int from, int room) {
    const long long begin = std::max(start, from);
    const long long end =
        std::min(static_cast<long long>(start) + length, static_cast<long long>(from) + room);
    return std::max(end - begin, 0LL);
}

long long overlap(const Placement& window, const Area& area) {
    return overlap(window.x, window.size.width, area.x, area.width) *
           overlap(window.y, window.size.height, area.y, area.height);
}

// The areas of the monitors that can hold a window, each once: a mirrored
// monitor reports the same area twice.
std::vector<Area> usable(std::span<const Area> monitors) {
    std::vector<Area> areas;
    for (const Area& area : monitors) {
        if (area.width > 0 && area.height > 0 &&
            std::find(areas.begin(), areas.end(), area) == areas.end()) {
            areas.push_back(area);
        }
    }
    return areas;
}

Area bounding(const Area& a, const Area& b) {
    const long long right =
        std::max(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom =
        std::max(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, static_cast<int>(right - x), static_cast<int>(bottom - y)};
}

// How far `point` is from `area` (0 inside it), as a square.
long long distance_squared(const Area& area, Point point) {
    const auto off = [](int p, int from, int length) -> long long {
        if (p < from) {
            return static_cast<long long>(from) - p;
        }
        const long long end = static_cast<long long>(from) + length - 1;
        return p > end ? p - end : 0;
    };
    const long long dx = off(point.x, area.x, area.width);
    const long long dy = off(point.y, area.y, area.height);
    return dx * dx + dy * dy;
}

// `start` moved so that [start, start + length) stands at most EDGE_SLACK
// beyond either end of [from, from + room); a length as wide as the room or
// wider starts at `from`.
int moved_in(int start, int length, int from, int room) {
    if (length >= room) {
        return from;
    }
    return std::clamp(start, from - EDGE_SLACK, from + room - length + EDGE_SLACK);
}

}  // namespace

Area within_work_area(Area monitor, Area work_area) {
    const long long width = overlap(monitor.x, monitor.width, work_area.x, work_area.width);
    const long long height = overlap(monitor.y, monitor.height, work_area.y, work_area.height);
    if (width == 0 || height == 0) {
        return monitor;
    }
    return {std::max(monitor.x, work_area.x), std::max(monitor.y, work_area.y),
            static_cast<int>(width), static_cast<int>(height)};
}

Area area_at(std::span<const Area> monitors, Point point) {
    const std::vector<Area> areas = usable(monitors);
    const auto nearest =
        std::min_element(areas.begin(), areas.end(), [&](const Area& a, const Area& b) {
            return distance_squared(a, point) < distance_squared(b, point);
        });
    return nearest == areas.end() ? Area{} : *nearest;
}

std::optional<Placement> restored_placement(const Placement& saved, std::span<const Area> monitors,
                                            Size minimum) {
    const std::vector<Area> areas = usable(monitors);
    const long long size = static_cast<long long>(saved.size.width) * saved.size.height;
    long long shown = 0;
    for (const Area& area : areas) {
        shown += overlap(saved, area);
    }
    if (size <= 0 || shown * 2 < size) {
        return std::nullopt;
    }
    Placement placement = saved;
    placement.size = larger(saved.size, minimum);
    // The monitors the window stands on bound it (more than half of it is on
    // them: there is at least one).
    std::optional<Area> standing_on;
    for (const Area& area : areas) {
        if (overlap(placement, area) > 0) {
            standing_on = standing_on ? bounding(*standing_on, area) : area;
        }
    }
    const Area bounds = standing_on.value_or(areas.front());
    placement.size = {std::min(placement.size.width, bounds.width),
                      std::min(placement.size.height, bounds.height)};
    placement.x = moved_in(saved.x, placement.size.width, bounds.x, bounds.width);
    placement.y = moved_in(saved.y, placement.size.height, bounds.y, bounds.height);
    return placement;
}

Placement centered_placement(Size size, Area area, int frame_height) {
    return {size, area.x + std::max((area.width - size.width) / 2, 0),
            area.y + std::max((area.height - size.height - frame_height) / 2, 0)};
}

Placement start_placement(const std::optional<Placement>& remembered,
                          std::span<const Area> monitors, Point pointer, WindowSizes sizes,
                          int frame_height) {
    if (remembered) {
        if (std::optional<Placement> placement =
                restored_placement(*remembered, monitors, sizes.minimum)) {
            return *placement;
        }
    }
    return centered_placement(sizes.initial, area_at(monitors, pointer), frame_height);
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a literal
// put before a temporary string.
std::string geometry_text(Size size) {
    std::string text = std::to_string(size.width);
    text += 'x';
    text += std::to_string(size.height);
    return text;
}

std::string geometry_text(Size size, int x, int y) {
    // Tk reads "+-5" as 5 pixels left of the screen's left edge.
    std::string text = geometry_text(size);
    text += '+';
    text += std::to_string(x);
    text += '+';
    text += std::to_string(y);
    return text;
}

}  // namespace mde::editor
