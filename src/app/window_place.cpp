// The window's place and the divider, kept in the settings file: restored at
// start when they fit the screen, written back a moment after the user moves
// or resizes the window or drags the divider.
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

void App::_restore_window_place(editor::Size screen) {
    const WindowSettings saved = configured_window();
    saved_divider_ = saved.divider;
    if (saved.geometry) {
        const std::optional<editor::Placement> placement = editor::parse_geometry(*saved.geometry);
        if (!placement) {
            log("[WARN] config load failed: window_geometry \"" + *saved.geometry +
                "\" is not WxH+X+Y");
        } else if (editor::fits_screen(*placement, screen, window_sizes_.minimum)) {
            tk_.call({"wm", "geometry", ".", *saved.geometry});
        }
    }
    std::vector<std::string> tags = tk::split_list(tk_.call({"bindtags", "."}));
    tags.insert(tags.begin() + 1, kPlaceTag);
    tk_.call({"bindtags", ".", tk::List(tags)});
    const std::string later = callback([this] { _save_window_place_later(); });
    tk_.call({"bind", kPlaceTag, "<Configure>", later});
    tk_.call({"bind", paths.main_pane, "<ButtonRelease-1>", later});
}

void App::_save_window_place_later() {
    if (!divider_placed_) {
        return;  // still laying out the first time
    }
    if (!place_timer_.empty()) {
        tk_.call({"after", "cancel", place_timer_});
    }
    place_timer_ = tk_.call({"after", kSaveDelayMs,
                             callback(
                                 [this] {
                                     place_timer_.clear();
                                     _save_window_place();
                                 },
                                 tk::Entry::scheduled)});
}

std::string App::_window_place_text() {
    return tk_.call({"wm", "geometry", "."}) + " " + tk_.call({paths.main_pane, "sashpos", "0"});
}

void App::_save_window_place() {
    const std::string place = _window_place_text();
    if (place == saved_place_) {
        return;
    }
    saved_place_ = place;
    remember_window(tk_.call({"wm", "geometry", "."}),
                    std::stoi(tk_.call({paths.main_pane, "sashpos", "0"})));
}

}  // namespace mde
