#include "app/app.hpp"

namespace mde {

namespace {
constexpr const char* kStartupDelayMs = "200";
}

void App::_build_menu() {
    const std::string& menubar = paths.menubar;
    const std::string& file_menu = paths.file_menu;
    const std::string& edit_menu = paths.edit_menu;
    tk_.call({"menu", menubar, "-tearoff", "0"});
    tk_.call({"menu", file_menu, "-tearoff", "0"});
    tk_.call({menubar, "add", "cascade", "-label", "ファイル", "-menu", file_menu});
    tk_.call({file_menu, "add", "command", "-label", "開く...", "-command",
              callback([this] { cmd_open(); })});
    tk_.call({file_menu, "add", "command", "-label", "保存", "-accelerator", "Ctrl+S", "-command",
              callback([this] { cmd_save(); })});
    tk_.call({file_menu, "add", "separator"});
    const std::string quit = callback([this] { cmd_quit(); });
    tk_.call({file_menu, "add", "command", "-label", "終了", "-command", quit});
    tk_.call({"menu", edit_menu, "-tearoff", "0"});
    tk_.call({menubar, "add", "cascade", "-label", "編集", "-menu", edit_menu});
    tk_.call({edit_menu, "add", "command", "-label", "元に戻す", "-accelerator", "Ctrl+Z",
              "-command", callback([this] { cmd_undo(); })});
    tk_.call({edit_menu, "add", "command", "-label", "やり直し", "-accelerator", "Ctrl+Y",
              "-command", callback([this] { cmd_redo(); })});
    _update_edit_menu();
    tk_.call({".", "configure", "-menu", menubar});
    // The window manager's close button asks like "終了".
    tk_.call({"wm", "protocol", ".", "WM_DELETE_WINDOW", quit});
    // The accelerator texts are only labels; these bindings make the keys
    // work whichever control has the focus. Shift turns z into Z.
    tk_.call({"bind", "all", "<Control-s>", _key_callback([this] { cmd_save(); })});
    tk_.call({"bind", "all", "<Control-z>", _key_callback([this] { cmd_undo(); })});
    tk_.call({"bind", "all", "<Control-y>", _key_callback([this] { cmd_redo(); })});
    tk_.call({"bind", "all", "<Control-Z>", _key_callback([this] { cmd_redo(); })});
}

void App::_update_edit_menu() {
    tk_.call({paths.edit_menu, "entryconfigure", "0", "-state",
              doc_.can_undo() ? "normal" : "disabled"});
    tk_.call({paths.edit_menu, "entryconfigure", "1", "-state",
              doc_.can_redo() ? "normal" : "disabled"});
}

void App::_build_ui() {
    // Top bar: the list's sort and search controls go in from the left edge;
    // the open button stands at the right end.
    tk_.call({"ttk::frame", paths.top_bar});
    tk_.call({"pack", paths.top_bar, "-side", "top", "-fill", "x", "-padx", "8", "-pady", "4"});
    _build_sort_and_search();
    tk_.call({"ttk::button", paths.btn_open, "-text", "JSONを開く...", "-command",
              callback([this] { cmd_open(); })});
    tk_.call({"pack", paths.btn_open, "-side", "right"});

    // Main area: list pane and form pane share every change of width 1 : 2.
    tk_.call({"ttk::panedwindow", paths.main_pane, "-orient", "horizontal"});
    tk_.call({"pack", paths.main_pane, "-side", "top", "-fill", "both", "-expand", "1", "-padx",
              "8", "-pady", "4"});
    tk_.call({"ttk::frame", paths.list_pane});
    tk_.call({"ttk::frame", paths.form_pane});
    tk_.call({paths.main_pane, "add", paths.list_pane, "-weight", "1"});
    tk_.call({paths.main_pane, "add", paths.form_pane, "-weight", "2"});
    _build_song_list();
    _build_form();

    // Status bar, packed after the main area so it is the first to lose
    // height when the window is too short.
    tk_.call({"ttk::frame", paths.status_bar});
    tk_.call({"pack", paths.status_bar, "-side", "bottom", "-fill", "x"});
    tk_.call(
        {"ttk::label", paths.status_label, "-textvariable", status_var.name(), "-anchor", "w"});
    tk_.call({"pack", paths.status_label, "-side", "left", "-padx", "8", "-pady", "4"});
    tk_.call({"ttk::button", paths.open_log_btn, "-text", "ログを開く", "-command",
              callback([this] { open_log(); })});
    tk_.call({"pack", paths.open_log_btn, "-side", "right", "-padx", "8"});

    startup_timer_ = tk_.call({"after", kStartupDelayMs, callback([this] { _add_tooltips(); })});
}

}  // namespace mde
