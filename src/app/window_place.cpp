// The window's place and the divider, kept in the settings file: restored at
// start when most of the window is on the screen, written back a moment after
// the user moves, resizes or maximizes the window or drags the divider. The
// window stays hidden until its place is settled, so the window manager
// never places a window that grows afterwards.
#include <string>

#include "app/app.hpp"
#include "database/settings.hpp"
#include "editor/window_geometry.hpp"
#include "support/log.hpp"
#include "support/tk/text.hpp"

namespace mde {

namespace {
// Only the toplevel carries this tag: its <Configure> is the window's own,
// not that of every control inside it.
constexpr const char* kPlaceTag = "MdeWindowPlace";
constexpr const char* kSaveDelayMs = "500";
}  // namespace

void App::_restore_window_place(const std::vector<editor::Area>& monitors, editor::Point pointer) {
    const WindowSettings saved = configured_window();
    place_.saved_divider = saved.divider;
    place_.saved_list_column = saved.list_column;
    std::optional<editor::Placement> remembered;
    if (saved.geometry) {
        remembered = editor::parse_geometry(*saved.geometry);
        if (!remembered) {
            log("[WARN] config load failed: window_geometry \"" + *saved.geometry +
                "\" is not WxH+X+Y");
        }
    }
    // The menu bar and the window manager's title bar stand above the
    // window's own area: the room the sizes left for them is shared out
    // above and below.
    const editor::Placement placement =
        editor::start_placement(remembered, monitors, pointer, place_.sizes,
                                editor::SCREEN_MARGIN_HEIGHT + _menu_bar_height());
    tk_.call(
        {"wm", "geometry", ".", editor::geometry_text(placement.size, placement.x, placement.y)});
    if (saved.maximized) {
        _set_maximized();
    }
    std::vector<std::string> tags = tk::split_list(tk_.call({"bindtags", "."}));
    tags.insert(tags.begin() + 1, kPlaceTag);
    tk_.call({"bindtags", ".", tk::List(tags)});
    // Made once: every move and resize reschedules the same command.
    place_.save_command = callback(
        [this] {
            place_.timer.clear();
            _save_window_place();
        },
        tk::Entry::scheduled);
    const std::string later = callback([this] { _save_window_place_later(); });
    tk_.call({"bind", kPlaceTag, "<Configure>", later});
    tk_.call({"bind", paths.main_pane, "<ButtonRelease-1>", later});
    // The list's column divider, dragged in the headings.
    tk_.call({"bind", paths.listbox, "<ButtonRelease-1>", later});
}

// X11 window managers maximize through the window's state hint; Windows and
// macOS through the window's own state.
bool App::_maximized() {
    if (tk_.call({"tk", "windowingsystem"}) == "x11") {
        return tk_.call({"wm", "attributes", ".", "-zoomed"}) == "1";
    }
    return tk_.call({"wm", "state", "."}) == "zoomed";
}

void App::_set_maximized() {
    if (tk_.call({"tk", "windowingsystem"}) == "x11") {
        tk_.call({"wm", "attributes", ".", "-zoomed", "1"});
    } else {
        tk_.call({"wm", "state", ".", "zoomed"});
    }
}

void App::_save_window_place_later() {
    if (!place_.divider_placed) {
        return;  // still laying out the first time
    }
    if (!place_.timer.empty()) {
        tk_.call({"after", "cancel", place_.timer});
    }
    place_.timer = tk_.call({"after", kSaveDelayMs, place_.save_command});
}

std::string App::_window_place_text() {
    return tk_.call({"wm", "geometry", "."}) + (_maximized() ? " maximized " : " ") +
           tk_.call({paths.main_pane, "sashpos", "0"}) + " " +
           std::to_string(list_view_.artist_column_width());
}

void App::_save_window_place() {
    const std::string place = _window_place_text();
    if (place == place_.saved) {
        return;
    }
    place_.saved = place;
    const bool maximized = _maximized();
    // A maximized window keeps the place it is restored to.
    remember_window(
        maximized ? std::nullopt : std::optional<std::string>(tk_.call({"wm", "geometry", "."})),
        maximized, std::stoi(tk_.call({paths.main_pane, "sashpos", "0"})),
        list_view_.artist_column_width());
}

}  // namespace mde
