// The editor's main window and the only holder of the editor state. Its
// methods are the commands (cmd_*), the event handlers (on_*) and the steps
// that build the window (_build_*). Defined over several files by concern.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.hpp"
#include "app/file_opener.hpp"
#include "json/value.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"

namespace mde {

inline constexpr const char* APP_TITLE = "ざるびんてver1.0";

class App {
  public:
    // Builds the window in the interpreter's root window ".". tk_dnd_available
    // tells whether tkdnd was loaded before the window was built.
    App(tk::Interp& tk, Dialogs& dialogs, FileOpener& file_opener, bool tk_dnd_available);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // File commands.
    void cmd_open();
    void cmd_save();
    void load_json(const std::string& path);

    // Shows text in the status line and logs it.
    void status(std::string_view text);
    void open_log();

    void refresh_list();
    void update_next_id_label();

    // The deferred start-up step, run once by the event loop.
    void _add_tooltips();
    bool startup_done() const noexcept { return startup_done_; }

    // Whether this window's toolkit has tkdnd loaded.
    bool dnd_enabled() const noexcept { return dnd_enabled_; }

    // Editor state, in the order the constructor sets it.
    std::optional<std::string> json_path;
    json::Value data_ver;
    json::Array entries;
    std::vector<std::size_t> filtered_indices;
    tk::TextVar sort_key;
    tk::TextVar search_var;
    tk::TextVar status_var;

    // Controls, by their Tk path names.
    const std::string menubar = ".menubar";
    const std::string file_menu = ".menubar.file";
    const std::string top_bar = ".top_bar";
    const std::string btn_open = ".top_bar.btn_open";
    const std::string main_pane = ".main_pane";
    const std::string list_pane = ".main_pane.list_pane";
    const std::string form_pane = ".main_pane.form_pane";
    const std::string status_bar = ".status_bar";
    const std::string status_label = ".status_bar.status_label";
    const std::string open_log_btn = ".status_bar.open_log_btn";

  private:
    // Registers fn as a command of this window, living as long as the window.
    // Whatever fn lets out is logged and goes no further: a failure in one
    // handler must not end the editor's event loop.
    std::string callback(std::function<void()> fn);

    void _build_menu();
    void _build_ui();
    void _check_dnd();

    tk::Interp& tk_;
    Dialogs& dialogs_;
    FileOpener& file_opener_;
    bool dnd_enabled_;
    std::vector<tk::Command> commands_;
    std::string startup_timer_;
    bool startup_done_ = false;
};

}  // namespace mde
