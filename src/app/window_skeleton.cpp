#include "app/app.hpp"

namespace mde {

namespace {
constexpr const char* kStartupDelayMs = "200";
}

void App::_build_menu() {
    tk_.call({"menu", menubar, "-tearoff", "0"});
    tk_.call({"menu", file_menu, "-tearoff", "0"});
    tk_.call({menubar, "add", "cascade", "-label", "ファイル", "-menu", file_menu});
    tk_.call({file_menu, "add", "command", "-label", "開く...", "-command",
              callback([this] { cmd_open(); })});
    tk_.call({file_menu, "add", "command", "-label", "保存", "-accelerator", "Ctrl+S", "-command",
              callback([this] { cmd_save(); })});
    tk_.call({file_menu, "add", "separator"});
    tk_.call({file_menu, "add", "command", "-label", "終了", "-command", "destroy ."});
    tk_.call({".", "configure", "-menu", menubar});
    // The accelerator text is only a label; this binding makes the key work
    // whichever control has the focus.
    // [text-safety] While a modal dialog holds the grab (Tk's own dialogs take
    // one) the editor's keys do nothing: the key would run inside the dialog.
    tk_.call({"bind", "all", "<Control-s>", callback([this] {
                  if (tk_.call({"grab", "current"}).empty()) {
                      cmd_save();
                  }
              })});
}

void App::_build_ui() {
    // Top bar: the list's sort and search controls go in from the left edge;
    // the open button stands at the right end.
    tk_.call({"ttk::frame", top_bar});
    tk_.call({"pack", top_bar, "-side", "top", "-fill", "x", "-padx", "8", "-pady", "4"});
    _build_sort_and_search();
    tk_.call({"ttk::button", btn_open, "-text", "JSONを開く...", "-command",
              callback([this] { cmd_open(); })});
    tk_.call({"pack", btn_open, "-side", "right"});

    // Main area: list pane and form pane share every change of width 1 : 2.
    tk_.call({"ttk::panedwindow", main_pane, "-orient", "horizontal"});
    tk_.call({"pack", main_pane, "-side", "top", "-fill", "both", "-expand", "1", "-padx", "8",
              "-pady", "4"});
    tk_.call({"ttk::frame", list_pane});
    tk_.call({"ttk::frame", form_pane});
    tk_.call({main_pane, "add", list_pane, "-weight", "1"});
    tk_.call({main_pane, "add", form_pane, "-weight", "2"});
    _build_song_list();
    _build_form();

    // Status bar, packed after the main area so it is the first to lose
    // height when the window is too short.
    tk_.call({"ttk::frame", status_bar});
    tk_.call({"pack", status_bar, "-side", "bottom", "-fill", "x"});
    tk_.call({"ttk::label", status_label, "-textvariable", status_var.name(), "-anchor", "w"});
    tk_.call({"pack", status_label, "-side", "left", "-padx", "8", "-pady", "4"});
    tk_.call({"ttk::button", open_log_btn, "-text", "ログを開く", "-command",
              callback([this] { open_log(); })});
    tk_.call({"pack", open_log_btn, "-side", "right", "-padx", "8"});

    startup_timer_ = tk_.call({"after", kStartupDelayMs, callback([this] { _add_tooltips(); })});
}

}  // namespace mde
