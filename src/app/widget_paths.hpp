// Every control of the main window by its Tk path name, in one place.
#pragma once

#include <string>
#include <string_view>

namespace mde {

// Each path nests by Tk's dot rule: a child's path is its parent's path plus a dot and a name, so
// a parent must exist before its children are created. The members are const, which removes copy
// assignment.
struct WidgetPaths {
    const std::string menubar = ".menubar";
    const std::string file_menu = ".menubar.file";
    const std::string recent_menu = ".menubar.file.recent";
    const std::string edit_menu = ".menubar.edit";
    const std::string tools_menu = ".menubar.tools";
    // A toplevel of its own, a direct child of the main window "." like the menus and the usage
    // window.
    const std::string check_window = ".check_window";
    const std::string bulk_dialog = ".bulk_change";
    const std::string help_menu = ".menubar.help";
    // The right-click menus of a text field and of a list row.
    const std::string field_menu = ".field_menu";
    const std::string row_menu = ".row_menu";
    // The window that shows how the editor is used (ヘルプ → 使い方).
    const std::string usage_window = ".usage";
    // Built from usage_window, so it must stay declared below it: members initialize in
    // declaration order.
    const std::string usage_text = usage_window + ".text";
    const std::string top_bar = ".top_bar";
    const std::string sort_label = ".top_bar.sort_label";
    const std::string sort_combo = ".top_bar.sort_combo";
    const std::string search_label = ".top_bar.search_label";
    const std::string search_entry = ".top_bar.search_entry";
    const std::string count_label = ".top_bar.count_label";
    const std::string btn_open = ".top_bar.btn_open";
    const std::string main_pane = ".main_pane";
    const std::string list_pane = ".main_pane.list_pane";
    const std::string form_pane = ".main_pane.form_pane";
    const std::string listbox = ".main_pane.list_pane.listbox";
    const std::string form_canvas = ".main_pane.form_pane.canvas";
    const std::string form_xscroll = ".main_pane.form_pane.xscroll";
    const std::string form_yscroll = ".main_pane.form_pane.yscroll";
    // The form's path lies under the canvas, so destroying the canvas also destroys the form and
    // every field and button path built from it below.
    const std::string form = form_canvas + ".form";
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
    const std::string separator = form + ".separator";
    // Parent of the button and drop-frame paths below; changing it renames them all.
    const std::string button_bar = form + ".bar";
    const std::string btn_new = button_bar + ".btn_new";
    const std::string btn_save_one = button_bar + ".btn_save_one";
    const std::string btn_delete = button_bar + ".btn_delete";
    const std::string frame_bms_drop = button_bar + ".frame_bms_drop";
    const std::string btn_sort_id = button_bar + ".btn_sort_id";
    const std::string btn_save_json = button_bar + ".btn_save_json";
    const std::string dnd_label = form + ".dnd_label";
    const std::string next_id_label = form + ".next_id_label";
    // The status bar's children are written out whole rather than built from status_bar, so
    // changing status_bar alone would leave them under the old parent; the top bar's children are
    // the same.
    const std::string status_bar = ".status_bar";
    const std::string status_label = ".status_bar.status_label";
    const std::string open_log_btn = ".status_bar.open_log_btn";
    const std::string file_state_label = ".status_bar.file_state_label";

    // The field of a form key ("e_" and the key) and its label ("l_" and the key).
    std::string field_of(std::string_view key) const { return form + ".e_" + std::string(key); }
    // For example, label_of("genre") gives ".main_pane.form_pane.canvas.form.l_genre", and
    // field_of("genre") gives the same text as e_genre, so the e_ members above must keep the "e_"
    // plus key naming to match.
    std::string label_of(std::string_view key) const { return form + ".l_" + std::string(key); }
};

}  // namespace mde
