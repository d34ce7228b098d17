// The editor's main window and the only holder of the editor state. Its
// methods are the commands (cmd_*), the event handlers (on_*) and the steps
// that build the window (_build_*). Defined over several files by concern.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogs.hpp"
#include "app/file_opener.hpp"
#include "app/song_list_view.hpp"
#include "json/value.hpp"
#include "editor/form_fields.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"
#include "support/tk/tooltip.hpp"

namespace mde {

struct BmsHeader;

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

    // Song list.
    // Rebuilds the list from `entries` under the search text and the sort
    // choice; with rows, selects the first and loads it into the form before
    // it returns. A failure changes nothing.
    void refresh_list();
    // Loads the selected row's entry into the form; nothing without a selection.
    void on_select();
    // After a form save: rebuilds the list and selects the saved entry, the
    // one at `saved_position` in `entries`, when the search shows it.
    void after_save_refresh_select(std::size_t saved_position);
    // Re-orders `entries` itself by song id.
    void cmd_sort_by_id();
    // The position in `entries` of the selected row's entry.
    std::optional<std::size_t> selected_position() const { return list_view_.selected(); }
    const SongListView& song_list_view() const noexcept { return list_view_; }

    // Entry form.
    void cmd_new();
    void cmd_save_one();
    void cmd_delete();
    void fill_form(const json::Value& entry);
    // The form field text of `key` ("var_" and the key); throws
    // std::out_of_range for a key that has no field.
    tk::TextVar& form_var(std::string_view key);
    void update_next_id_label();

    // BMS import.
    // Makes the drop-hint label a drop target; silent when it cannot.
    void enable_dnd_if_possible() noexcept;
    void _bms_pick_file();
    // A drop's data, the dropped paths as a Tcl list.
    void _bms_handle_drop(const std::string& data);
    void on_drop_files(const std::string& data);
    void _bms_apply_file(const std::string& path);
    void apply_bms(const std::string& path);

    // The deferred start-up step, run once by the event loop.
    void _add_tooltips();
    bool startup_done() const noexcept { return startup_done_; }
    // Every tooltip attached, in the order the start-up step attached them.
    const std::vector<std::unique_ptr<tk::TooltipHelper>>& tooltips() const noexcept {
        return tooltips_;
    }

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
    const std::string sort_label = ".top_bar.sort_label";
    const std::string sort_combo = ".top_bar.sort_combo";
    const std::string search_label = ".top_bar.search_label";
    const std::string search_entry = ".top_bar.search_entry";
    const std::string btn_open = ".top_bar.btn_open";
    const std::string main_pane = ".main_pane";
    const std::string list_pane = ".main_pane.list_pane";
    const std::string form_pane = ".main_pane.form_pane";
    const std::string listbox = ".main_pane.list_pane.listbox";
    const std::string form = ".main_pane.form_pane.form";
    const std::string e_song_id = form + ".e_song_id";
    const std::string e_title = form + ".e_title";
    const std::string e_title_ascii = form + ".e_title_ascii";
    const std::string e_genre = form + ".e_genre";
    const std::string e_artist = form + ".e_artist";
    const std::string e_font_idx = form + ".e_font_idx";
    const std::string e_game_version = form + ".e_game_version";
    const std::string e_volume = form + ".e_volume";
    const std::string e_bga_filename = form + ".e_bga_filename";
    const std::string e_bga_delay = form + ".e_bga_delay";
    // Each level key with its field, in level order.
    std::vector<std::pair<std::string, std::string>> level_entries;
    const std::string button_bar = form + ".bar";
    const std::string btn_new = button_bar + ".btn_new";
    const std::string btn_save_one = button_bar + ".btn_save_one";
    const std::string btn_delete = button_bar + ".btn_delete";
    const std::string frame_bms_drop = button_bar + ".frame_bms_drop";
    const std::string btn_sort_id = button_bar + ".btn_sort_id";
    const std::string btn_save_json = button_bar + ".btn_save_json";
    const std::string dnd_label = form + ".dnd_label";
    const std::string next_id_label = form + ".next_id_label";
    const std::string status_bar = ".status_bar";
    const std::string status_label = ".status_bar.status_label";
    const std::string open_log_btn = ".status_bar.open_log_btn";

  private:
    // Registers fn as a command of this window, living as long as the window.
    // Whatever fn lets out is logged and goes no further: a failure in one
    // handler must not end the editor's event loop.
    std::string callback(std::function<void()> fn);

    // The list's rows for the entries of `view` (element i standing at
    // position i), computed without changing anything.
    struct ListRows {
        std::vector<std::size_t> positions;
    };
    ListRows _compute_rows(std::span<const json::Value* const> view);
    // One pointer per element of `entries`, for views of how it will stand.
    std::vector<const json::Value*> _view_of_entries() const;
    ListRows _compute_rows(const json::Array& of_entries);
    // Puts rows computed for the current `entries` on the screen, and with
    // rows selects the first and loads it into the form.
    void _show_rows(ListRows rows);
    // _show_rows(), then the entry at `saved_position` selected and loaded
    // when a row shows it, and the next free id updated.
    void _select_saved(ListRows rows, std::size_t saved_position);
    // A rebuild asked for by the search text or the sort selector, which
    // reports nothing: on a failure the list keeps its rows.
    void _refresh_list_quietly() noexcept;

    void _build_menu();
    void _build_ui();
    void _build_sort_and_search();
    void _build_song_list();
    void _build_form();
    void _build_bms_drop_area();
    void _build_drop_router();
    using DropHandler = void (App::*)(const std::string& data);
    // The handler of the control at a point of the screen that takes drops.
    DropHandler _drop_handler_at(std::pair<int, int> point);
    void _attach_tooltips();
    // Registers fn as the command of a drop binding, given the drop's data.
    std::string _drop_callback(std::function<void(const std::string&)> fn);
    // Sets the fields that the header holds; with warn_path, logs a warning
    // naming it for each value the header lacks.
    void _fill_from_bms(const BmsHeader& header, const std::string* warn_path);
    // A label and a field for `key` in grid row `row`, bound to a new text
    // "var_<key>"; returns the field's path.
    std::string _add_labeled_entry(const std::string& grid, std::string_view key, int row,
                                   int width);
    std::array<std::string, editor::FORM_FIELD_COUNT> _form_texts() const;
    void _set_form_texts(const std::array<std::string, editor::FORM_FIELD_COUNT>& texts);
    void _check_dnd();

    tk::Interp& tk_;
    Dialogs& dialogs_;
    FileOpener& file_opener_;
    bool dnd_enabled_;
    std::vector<tk::Command> commands_;
    SongListView list_view_;
    std::vector<std::unique_ptr<tk::TooltipHelper>> tooltips_;
    std::array<std::unique_ptr<tk::TextVar>, editor::FORM_FIELD_COUNT> form_vars_;
    std::string startup_timer_;
    bool hint_label_takes_drops_ = false;
    std::pair<int, int> drop_point_{-1, -1};
    bool startup_done_ = false;
};

}  // namespace mde
