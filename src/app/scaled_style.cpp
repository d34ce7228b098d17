#include "app/scaled_style.hpp"

#include <algorithm>
#include <string>

#include "editor/window_geometry.hpp"

namespace mde {

namespace {

// The arrows' size and the scroll bar's width of Tk's own themes at 96 dpi.
constexpr int kArrowPx = 12;
// Room above and below a row's text, and the rows' height at 96 dpi.
constexpr int kRowPaddingPx = 4;
constexpr int kRowPx = 20;

double scaling_of(tk::Interp& tk) {
    return std::stod(tk.call({"tk", "scaling"}));
}

// Whether the theme draws the style's option itself (the native themes of
// Windows and macOS draw arrows the system's way and do not take it).
bool has_option(tk::Interp& tk, const char* style, const char* option) {
    return !tk.call({"ttk::style", "lookup", style, option}).empty();
}

}  // namespace

int list_row_height(tk::Interp& tk) {
    const double scaling = scaling_of(tk);
    const std::string font = tk.call({"ttk::style", "lookup", "Treeview", "-font"});
    const int line = std::stoi(
        tk.call({"font", "metrics", font.empty() ? "TkDefaultFont" : font, "-linespace"}));
    return std::max(line + editor::scaled_px(kRowPaddingPx, scaling),
                    editor::scaled_px(kRowPx, scaling));
}

void scale_theme_to_display(tk::Interp& tk) {
    const double scaling = scaling_of(tk);
    const std::string arrow =
        std::to_string(std::max(kArrowPx, editor::scaled_px(kArrowPx, scaling)));
    for (const char* style : {"TScrollbar", "TCombobox"}) {
        if (has_option(tk, style, "-arrowsize")) {
            tk.call({"ttk::style", "configure", style, "-arrowsize", arrow});
        }
    }
    if (has_option(tk, "TScrollbar", "-width")) {
        tk.call({"ttk::style", "configure", "TScrollbar", "-width", arrow});
    }
    tk.call(
        {"ttk::style", "configure", "Treeview", "-rowheight", std::to_string(list_row_height(tk))});
}

}  // namespace mde
