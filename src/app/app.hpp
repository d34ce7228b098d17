// The editor's main window: wiring between the controls and the document.
// Its methods are the commands (cmd_*), the event handlers (on_*) and the
// steps that build the window (_build_*): each gathers what the controls
// hold, asks the document, commits and redraws once. Defined over several
// files by concern.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/about_window.hpp"
#include "app/check_window.hpp"
#include "app/dialogs.hpp"
#include "app/drop_targets.hpp"
#include "app/entry_form_view.hpp"
#include "app/file_opener.hpp"
#include "app/folder_add_window.hpp"
#include "app/song_list_view.hpp"
#include "app/widget_paths.hpp"
#include "editor/actions.hpp"
#include "editor/document.hpp"
#include "editor/form_model.hpp"
#include "editor/list_presenter.hpp"
#include "editor/song_list.hpp"
#include "editor/whole_number.hpp"
#include "editor/window_geometry.hpp"
#include "json/value.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"
#include "support/tk/tooltip.hpp"

namespace mde {

struct BmsHeader;

inline constexpr const char* APP_TITLE = "ざるびんてver1.0";

class App {
  public:
    // Builds the window in the interpreter's root window ".". tk_dnd_available
    // tells whether tkdnd was loaded before the window was built; where the
    // platform's own drops serve (Windows), tkdnd is not used.
    App(tk::Interp& tk, Dialogs& dialogs, FileOpener& file_opener, bool tk_dnd_available);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The songs, as the window shows them.
    const editor::Document& document() const noexcept { return doc_; }
    EntryFormView& form_view() noexcept { return form_; }
    const editor::FormModel& form_model() const noexcept { return form_model_; }
    const WidgetPaths paths;

    // File commands. Opening another database asks first when the songs
    // have unsaved changes.
    void cmd_open();
    void cmd_save();
    // "名前を付けて保存": the save dialog; the chosen path becomes the
    // database's file, and the save goes there.
    void cmd_save_as();
    // Opens a database of the recent files' menu, or one dropped on the
    // window, after the unsaved-changes question.
    void open_recent(const std::string& path);
    // The database named on the command line, opened by the start-up step
    // instead of the last one.
    void open_at_start(std::string path) { start_.path = std::move(path); }
    void load_json(const std::string& path);
    // "終了" and the window's close button: asks first when the songs have
    // unsaved changes, then destroys the window.
    void cmd_quit();

    // Undo and redo of the changes to the songs, with the entry touched
    // selected and shown.
    void cmd_undo();
    void cmd_redo();

    // ヘルプ → バージョン情報: opens the window, or brings it to the front.
    void cmd_about();
    AboutWindow& about_window() noexcept { return about_window_; }
    // ヘルプ → 使い方 (F1): how the editor is used, in a window of its own.
    void cmd_usage();

    // Shows text in the status line and logs it.
    void status(std::string_view text);
    void open_log();

    // Song list.
    // Rebuilds the list from the entries under the search text and the sort
    // choice; with rows, selects the first and loads it into the form before
    // it returns. A failure changes nothing.
    void refresh_list();
    // The user moved the selection: loads the selected row's entry into the
    // form, after asking when the form holds edits not yet kept (キャンセル
    // selects the row of the song being edited again).
    void on_select();
    // After a form save: rebuilds the list and selects the saved entry, the
    // one at `saved_position` in the entries, when the search shows it.
    void after_save_refresh_select(std::size_t saved_position);
    // Re-orders the entries themselves by song id.
    void cmd_sort_by_id();
    // The position in the entries of the selected row's entry.
    std::optional<std::size_t> selected_position() const { return list_view_.selected(); }
    // The list's rows mapped to positions in the entries.
    const std::vector<std::size_t>& filtered_indices() const noexcept { return list_.rows(); }
    const SongListView& song_list_view() const noexcept { return list_view_; }

    // Entry form.
    void cmd_new();
    // "変更を一時保存": true when the form's song is kept (or was already);
    // false when the save was refused, with its dialog shown.
    bool cmd_save_one();
    void cmd_delete();
    void update_next_id_label();

    // Tools for a large song list (data_tools.cpp). The data check's window;
    // the keys that entries lack filled in, as one change.
    void cmd_check_database();
    void cmd_fill_missing_keys();
    const CheckWindow* check_window() const noexcept { return tools_.check.get(); }
    // The bulk change's dialog, and the change it asks for: `key` set to the
    // value `text` gives it on every song the list shows, after a question.
    void cmd_bulk_change();
    void bulk_change(const std::string& key, const std::string& text);
    // The form filled like the selected song with the next free id, adding a
    // song that keeps the selected one's other members when saved.
    void cmd_duplicate();

    // BMS import.
    // Makes the drop-hint label a drop target; logs why when it cannot.
    void enable_dnd_if_possible() noexcept;
    void _bms_pick_file();
    // A drop on the BMS drop area, and one on the drop-hint label: a
    // database among the paths is opened, else the first chart that the
    // target takes fills the form, else the first folder's songs are added.
    void _bms_handle_drop(const std::vector<std::string>& paths);
    void on_drop_files(const std::vector<std::string>& paths);
    void _bms_apply_file(const std::string& path);
    void apply_bms(const std::string& path);

    // Adding whole songs from their chart folders.
    // ファイル → "BMSフォルダから曲を追加(B)…": the folder dialog, then
    // _add_songs_from_folder().
    void cmd_add_bms_folder();
    // Reads the folder's songs in steps and shows them for a look before
    // anything changes; a window already open for another folder goes.
    void _add_songs_from_folder(const std::string& folder);
    // The window of the folder being read or looked at, if any.
    FolderAddWindow* folder_add() noexcept { return tools_.folder_add.get(); }

    // The deferred start-up step, run once by the event loop.
    void _add_tooltips();
    bool startup_done() const noexcept { return start_.done; }
    // Every tooltip attached, in the order the start-up step attached them.
    const std::vector<std::unique_ptr<tk::TooltipHelper>>& tooltips() const noexcept {
        return tooltips_;
    }

    // Sizes the window for this screen: the larger of its designed size and
    // what its content asks for, scaled to the display, within the screen
    // (then the form scrolls). The constructor calls it with the real screen.
    void fit_window(editor::Size screen);

    // Whether the window has a way to take drops: the platform's own, or
    // tkdnd loaded into its toolkit.
    bool dnd_enabled() const noexcept { return drops_.enabled; }

    // The observable texts of the sort selector, the search field and the
    // status line.
    tk::TextVar sort_key;
    tk::TextVar search_var;
    tk::TextVar status_var;

  private:
    // Registers fn as a command of this window, living as long as the window.
    // Whatever fn lets out goes to the interpreter's failure policy.
    std::string callback(std::function<void()> fn, tk::Entry entry = tk::Entry::user_action);

    // The commands of the action table (actions.cpp): what each runs, whether
    // it has something to act on now, and the one Tcl command that menus,
    // buttons and keys share, made on first use.
    void _run_action(editor::Action action);
    bool _action_enabled(editor::Action action) const;
    const std::string& _action_command(editor::Action action);
    // A menu item for the command, greyed with it.
    void _add_action_item(const std::string& menu, editor::Action action);
    // The table's keys, bound for the whole window.
    void _bind_action_keys();
    // Greys the menu items whose command has nothing to act on, and names the
    // change that undo and redo would switch.
    void _update_actions();

    // Positions in the entries, one per row of the list.
    using Rows = std::vector<std::size_t>;
    // The rows for the entries as they stand, from the order kept between
    // rebuilds.
    Rows _current_rows();
    // The sort selector's item shown, or SORT_ITEMS.size() for the text at start.
    std::size_t _sort_item_shown();
    // Puts rows computed for the current entries on the screen, and with
    // rows selects the one at `selected_row` (or the last) and loads it.
    void _show_rows(Rows rows, std::size_t selected_row = 0);
    // _show_rows(), selecting the entry at `saved_position` when a row shows
    // it (else the first row), and the next free id updated.
    void _select_saved(Rows rows, std::optional<std::size_t> saved_position);
    // A rebuild asked for by the search text or the sort selector, which
    // reports nothing: on a failure the list keeps its rows.
    void _refresh_list_quietly() noexcept;
    // Shows the entries after an undo or a redo and says what it did.
    void _show_switched(Rows rows, const editor::EditResult& result,
                        const std::string& list_failure, std::string_view what);
    // After every change of the songs: the commands' states, the check's
    // window and the status bar's file state follow.
    void _after_songs_change();
    // The next free song id, or nothing after a dialog that says why there
    // is none.
    std::optional<editor::WholeNumber> _next_free_id();
    // Before an action that replaces the form's texts: when they hold edits
    // not yet kept, asks "確認" whether to keep them. はい keeps them (false
    // when that is refused), いいえ drops them, キャンセル answers false.
    bool _may_replace_form();
    // Loads the selected row's entry into the form, without a question.
    void _load_selected();
    // Selects the row of the song being edited again (no row when it is not
    // listed), without loading anything.
    void _reselect_form_song();
    // The search text changed (typed, pasted, undone).
    void _on_search_changed(const std::string& text);
    void _on_sort_picked();
    // Ctrl+Z / Ctrl+Y: the focused field's own history first, then the songs'.
    void _undo_key(bool redo);
    // Ctrl+C / cut in a field that holds a text back: the held text goes to
    // the clipboard. True when it did.
    bool _copy_held_text(std::size_t field, bool cut);
    // The status bar's right side: the database's file name, and "●未保存"
    // while the songs differ from the file.
    void _update_file_state();
    // Whether the songs may be dropped now: nothing unsaved, or the user
    // saved them (successfully) or chose not to.
    bool _may_drop_changes();
    // Loads `path` and records it in the settings; a failure is logged and
    // shown. Whether it opened.
    bool _open_path(const std::string& path);
    // The recent files' menu, filled afresh from the settings each time it opens.
    void _fill_recent_menu();

    void _build_menu();
    // The keyboard's way through the window: Tab's order, the search field's
    // way down to the list, Ctrl+A in the fields, and the right-click menus.
    void _build_keyboard();
    // The main window's Tab stops in their order.
    std::vector<std::string> _tab_order() const;
    // Tab (forward) or Shift+Tab from `widget`.
    void _traverse(const std::string& widget, bool forward);
    // The focus in `widget`, scrolled into view when the form holds it.
    void _focus_and_show(const std::string& widget);
    // From the search field: the list takes the focus with its first row selected.
    void _search_to_list();
    void _post_field_menu(const std::string& field, int x, int y);
    void _post_row_menu(int x, int y, int root_x, int root_y);
    // Ctrl+F: the search field takes the focus with its text selected.
    void _focus_search();
    void _build_ui();
    void _build_sort_and_search();
    void _build_song_list();
    void _build_form();
    // The form inside a canvas that scrolls it where its pane is smaller.
    void _make_form_scroll();
    void _fit_form_canvas();
    void _place_divider();
    void _bind_form_wheel();
    // The window's place and the divider in the settings file.
    void _restore_window_place(const std::vector<editor::Area>& monitors, editor::Point pointer);
    void _save_window_place_later();
    void _save_window_place();
    std::string _window_place_text();
    bool _maximized();
    void _set_maximized();
    // The menu bar's height where it stands above the window's own area (X11).
    int _menu_bar_height();
    void _build_bms_drop_area();
    void _attach_tooltips();
    // Sets the fields that the header holds; with warn_path, logs a warning
    // naming it for each value the header lacks.
    void _fill_from_bms(const BmsHeader& header, const std::string* warn_path);
    void _check_dnd();
    void _go_to_finding(const editor::Finding& finding);
    // Recomputes what the open check window shows after a change of the songs.
    void _recheck_if_open();
    // A drop whose paths no chart rule takes adds the songs of its first
    // folder; true when it held one.
    bool _drop_folder(const std::vector<std::string>& paths);
    // "N曲を追加" in the folder window: the checked songs at the end, as one change.
    void _add_found_songs();
    // Closes the folder window; the object goes once the event that closed
    // it has run its course.
    void _retire_folder_add();

    tk::Interp& tk_;
    Dialogs& dialogs_;
    FileOpener& file_opener_;
    editor::Document doc_;
    editor::ListPresenter list_;
    // Every Tcl command made for this window, living as long as it.
    std::vector<tk::Command> commands_;
    // A command's menu item, by its menu and index.
    struct ActionItem {
        std::string menu;
        std::string index;
        editor::Action action;
    };
    struct {
        // One Tcl command per command of the table, made on first use.
        std::array<std::string, editor::ACTION_COUNT> commands;
        std::vector<ActionItem> items;
        std::string open_recent;  // opens the recent file it is given
        std::string menu_field;   // the field whose right-click menu is up
    } actions_;
    editor::FormModel form_model_;
    SongListView list_view_;
    EntryFormView form_;
    struct {
        bool enabled = false;  // the platform's own drops or tkdnd's serve
        bool native = false;   // the platform's own drops serve instead of tkdnd
        std::unique_ptr<DropTargets> targets;
    } drops_;
    std::vector<std::unique_ptr<tk::TooltipHelper>> tooltips_;
    struct {
        std::optional<std::string> path;  // named on the command line
        std::string timer;
        bool done = false;
    } start_;
    // The window's size and place, and the dividers', as remembered.
    struct {
        editor::WindowSizes sizes;
        bool divider_placed = false;
        int divider_pane_width = 0;  // the main area's width the divider was last fitted to
        std::optional<int> saved_divider;
        std::optional<int> saved_list_column;
        // The place last written (or found at start), as _window_place_text().
        std::string saved;
        std::string timer;
        std::string save_command;  // writes the place when the timer fires
    } place_;
    struct {
        // Set while the program itself writes the search text.
        bool written_by_program = false;
        std::string revert_command;
        std::string cut_command;
    } search_field_;
    // The song a duplicate was made from, while the form holds the duplicate.
    std::optional<json::Object> duplicate_source_;
    struct {
        std::unique_ptr<CheckWindow> check;
        std::unique_ptr<FolderAddWindow> folder_add;
        std::vector<std::unique_ptr<FolderAddWindow>> retired_folder_adds;
        std::string reap_command;  // made once: windows are retired again and again
        std::string reap_timer;
        std::string bulk_ok;  // the bulk change dialog's OK
    } tools_;
    AboutWindow about_window_;
};

}  // namespace mde
