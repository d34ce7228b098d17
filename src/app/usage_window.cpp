// ヘルプ → 使い方: the usage text in a window of its own, read-only, that
// stays open beside the editor. Asked again, the same window comes forward.
#include "app/app.hpp"
#include "app/usage_text.hpp"
#include "editor/window_geometry.hpp"

namespace mde {

void App::cmd_usage() {
    const std::string& window = paths.usage_window;
    if (tk_.call({"winfo", "exists", window}) == "1") {
        tk_.call({"wm", "deiconify", window});
        tk_.call({"raise", window});
        tk_.call({"focus", paths.usage_text});
        return;
    }
    tk_.call({"toplevel", window});
    tk_.call({"wm", "title", window, "使い方"});
    tk_.call({"wm", "transient", window, "."});
    const std::string scroll = window + ".scroll";
    const std::string close = window + ".close";
    // A plain Tcl script: the window opens again and again, and a C++
    // command made for each would outlive it.
    const tk::List destroy{"destroy", window};
    tk_.call({"ttk::button", close, "-text", "閉じる", "-command", destroy});
    tk_.call({"pack", close, "-side", "bottom", "-anchor", "e", "-padx", editor::scaled_distance(8),
              "-pady", editor::scaled_distance(8)});
    tk_.call({"ttk::scrollbar", scroll, "-orient", "vertical", "-command",
              tk::List{paths.usage_text, "yview"}});
    tk_.call({"pack", scroll, "-side", "right", "-fill", "y"});
    tk_.call({"text", paths.usage_text, "-wrap", "word", "-width", "80", "-height", "30", "-font",
              "TkDefaultFont", "-yscrollcommand", tk::List{scroll, "set"}, "-padx",
              editor::scaled_distance(8), "-pady", editor::scaled_distance(8)});
    tk_.call({"pack", paths.usage_text, "-side", "left", "-fill", "both", "-expand", "1"});
    tk_.call({paths.usage_text, "insert", "end", USAGE_TEXT});
    // Read-only, but its text can still be selected and copied.
    tk_.call({paths.usage_text, "configure", "-state", "disabled"});
    tk_.call({"bind", window, "<Escape>", destroy});
    tk_.call({"focus", paths.usage_text});
}

}  // namespace mde
