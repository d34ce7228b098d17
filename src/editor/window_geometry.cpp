#include "editor/window_geometry.hpp"

#include <algorithm>
#include <cmath>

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

// The length of [start, start + length) that lies within [0, room).
long long overlap(int start, int length, int room) {
    const long long from = std::max(start, 0);
    const long long to =
        std::min(static_cast<long long>(start) + length, static_cast<long long>(room));
    return std::max(to - from, 0LL);
}

// `start` moved so that [start, start + length) stands at most EDGE_SLACK
// beyond either end of [0, room); a length wider than the room starts at 0.
int moved_in(int start, int length, int room) {
    if (length >= room) {
        return 0;
    }
    return std::clamp(start, -EDGE_SLACK, room - length + EDGE_SLACK);
}

}  // namespace

std::optional<Placement> restored_placement(const Placement& saved, Size screen, Size minimum) {
    if (screen.width <= 0 || screen.height <= 0) {
        return std::nullopt;
    }
    const long long area = static_cast<long long>(saved.size.width) * saved.size.height;
    const long long on_screen = overlap(saved.x, saved.size.width, screen.width) *
                                overlap(saved.y, saved.size.height, screen.height);
    if (area <= 0 || on_screen * 2 < area) {
        return std::nullopt;
    }
    Placement placement = saved;
    placement.size = {std::min(std::max(saved.size.width, minimum.width), screen.width),
                      std::min(std::max(saved.size.height, minimum.height), screen.height)};
    placement.x = moved_in(saved.x, placement.size.width, screen.width);
    placement.y = moved_in(saved.y, placement.size.height, screen.height);
    return placement;
}

Placement centered_placement(Size size, Size screen, int frame_height) {
    return {size, std::max((screen.width - size.width) / 2, 0),
            std::max((screen.height - size.height - frame_height) / 2, 0)};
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
