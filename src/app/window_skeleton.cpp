#include <string_view>
#include <utility>

#include "app/app.hpp"

namespace mde {

namespace {

constexpr const char* kStartupDelayMs = "200";

// The character after the "(" of a label such as "ファイル(F)": the letter
// that Alt and a key picks the item by. Counted in characters, as Tk does.
std::string mnemonic_index(std::string_view label) {
    std::size_t characters = 0;
    for (char byte : label.substr(0, label.find('('))) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return std::to_string(characters + 1);
}

}  // namespace

void App::_build_menu() {
    const std::string& menubar = paths.menubar;
    const std::string& file_menu = paths.file_menu;
    const std::string& edit_menu = paths.edit_menu;
    tk_.call({"menu", menubar, "-tearoff", "0"});
    tk_.call({"menu", file_menu, "-tearoff", "0"});
    tk_.call({menubar, "add", "cascade", "-label", "ファイル(F)", "-underline",
              mnemonic_index("ファイル(F)"), "-menu", file_menu});
    const std::string open = callback([this] { cmd_open(); });
    const std::string save = callback([this] { cmd_save(); });
    tk_.call({file_menu, "add", "command", "-label", "開く(O)...", "-underline",
              mnemonic_index("開く(O)..."), "-accelerator", "Ctrl+O", "-command", open});
    tk_.call({file_menu, "add", "command", "-label", "保存(S)", "-underline",
              mnemonic_index("保存(S)"), "-accelerator", "Ctrl+S", "-command", save});
    tk_.call({file_menu, "add", "separator"});
    const std::string quit = callback([this] { cmd_quit(); });
    tk_.call({file_menu, "add", "command", "-label", "終了(X)", "-underline",
              mnemonic_index("終了(X)"), "-command", quit});
    tk_.call({"menu", edit_menu, "-tearoff", "0"});
    tk_.call({menubar, "add", "cascade", "-label", "編集(E)", "-underline",
              mnemonic_index("編集(E)"), "-menu", edit_menu});
    const std::string undo = callback([this] { cmd_undo(); });
    const std::string redo = callback([this] { cmd_redo(); });
    tk_.call({edit_menu, "add", "command", "-label", "元に戻す(U)", "-underline",
              mnemonic_index("元に戻す(U)"), "-accelerator", "Ctrl+Z", "-command", undo});
    tk_.call({edit_menu, "add", "command", "-label", "やり直し(R)", "-underline",
              mnemonic_index("やり直し(R)"), "-accelerator", "Ctrl+Y", "-command", redo});
    _update_edit_menu();
    tk_.call({".", "configure", "-menu", menubar});
    // The window manager's close button asks like "終了".
    tk_.call({"wm", "protocol", ".", "WM_DELETE_WINDOW", quit});
    // The accelerator texts are only labels; these bindings make the keys
    // work whichever control has the focus. Shift (or Caps Lock) turns z into
    // Z, which is redo; the other letters mean the same in either case.
    // While a modal dialog holds the grab they do nothing (_key_callback).
    const std::string save_key = _key_callback([this] { cmd_save(); });
    const std::string open_key = _key_callback([this] { cmd_open(); });
    const std::string new_key = _key_callback([this] { cmd_new(); });
    const std::string find_key = _key_callback([this] { _focus_search(); });
    const std::string undo_key = _key_callback([this] { cmd_undo(); });
    const std::string redo_key = _key_callback([this] { cmd_redo(); });
    const std::pair<const char*, const std::string*> keys[] = {
        {"<Control-s>", &save_key}, {"<Control-S>", &save_key}, {"<Control-o>", &open_key},
        {"<Control-O>", &open_key}, {"<Control-n>", &new_key},  {"<Control-N>", &new_key},
        {"<Control-f>", &find_key}, {"<Control-F>", &find_key}, {"<Control-z>", &undo_key},
        {"<Control-y>", &redo_key}, {"<Control-Y>", &redo_key}, {"<Control-Z>", &redo_key}};
    for (const auto& [event, command] : keys) {
        tk_.call({"bind", "all", event, *command});
    }
}

void App::_focus_search() {
    tk_.call({"focus", paths.search_entry});
    tk_.call({paths.search_entry, "selection", "range", "0", "end"});
    tk_.call({paths.search_entry, "icursor", "end"});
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
