// The song list: its rebuild, its selection, and the re-order of the database
// by song id. Every change is planned by the document first; the rows are
// worked out from the plan; only the commit and the redraw come after.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/app.hpp"
#include "editor/song_count.hpp"
#include "editor/song_list.hpp"
#include "editor/text_limit.hpp"
#include "editor/window_geometry.hpp"
#include "support/log.hpp"

namespace mde {

void App::_build_sort_and_search() {
    tk_.call({"ttk::label", paths.sort_label, "-text", "並び替え"});
    tk_.call({"pack", paths.sort_label, "-side", "left"});
    std::vector<std::string> items(editor::SORT_ITEMS.begin(), editor::SORT_ITEMS.end());
    tk_.call({"ttk::combobox", paths.sort_combo, "-state", "readonly", "-width", "18", "-values",
              tk::List(items), "-textvariable", sort_key.name()});
    tk_.call({"pack", paths.sort_combo, "-side", "left", "-padx", "6"});
    // A pick rebuilds the list, also when it picks the item already shown.
    tk_.call({"bind", paths.sort_combo, "<<ComboboxSelected>>",
              callback([this] { _on_sort_picked(); })});
    tk_.call({"ttk::label", paths.search_label, "-text", "検索"});
    tk_.call({"pack", paths.search_label, "-side", "left", "-padx", tk::List{"16", "2"}});
    tk_.call(
        {"ttk::entry", paths.search_entry, "-width", "40", "-textvariable", search_var.name()});
    tk_.call({"pack", paths.search_entry, "-side", "left"});
    // The rows shown of all the songs, updated on every rebuild.
    tk_.call({"ttk::label", paths.count_label, "-text", editor::song_count_text(0, 0)});
    tk_.call({"pack", paths.count_label, "-side", "left", "-padx", editor::scaled_distance(8)});
    search_var.on_change([this](const std::string& text) { _on_search_changed(text); });
    // Written outside the variable's trace, where the field sees the write.
    search_field_.revert_command = callback([this] {
        search_field_.written_by_program = true;
        search_var.set(list_.search());
        search_field_.written_by_program = false;
    });
    // Cuts a search longer than the field holds, once the field's own write
    // is over, so that the field shows the cut text too; the list waits for it.
    search_field_.cut_command = callback([this] {
        const std::optional<std::string> cut =
            editor::cut_to_characters(search_var.get(), editor::kSearchCharacters);
        if (cut) {
            search_var.set(*cut);
            status("検索は" + std::to_string(editor::kSearchCharacters) +
                   "文字までです。それより後は切り捨てました");
        }
    });
    // Escape empties the search, which shows the whole list again.
    tk_.call({"bind", paths.search_entry, "<Escape>", callback([this] { search_var.set(""); })});
}

void App::_build_song_list() {
    list_view_.build(paths.list_pane, [this] { on_select(); });
    // Delete asks as the button "曲データの削除" does.
    tk_.call({"bind", paths.listbox, "<Delete>", _action_command(editor::Action::delete_song)});
}

std::size_t App::_sort_item_shown() {
    // -1 for a text that is none of the items (the one at start).
    const int item = std::stoi(tk_.call({paths.sort_combo, "current"}));
    return item < 0 ? editor::SORT_ITEMS.size() : static_cast<std::size_t>(item);
}

App::Rows App::_current_rows() {
    return list_.rows_now(doc_.entries(), doc_.revision());
}

void App::_show_rows(Rows rows, std::size_t selected_row) {
    list_.show(std::move(rows));
    const std::vector<std::size_t>& shown = list_.rows();
    // A label redraws at every write of its text, even of the one it shows.
    const std::string count = editor::song_count_text(shown.size(), doc_.entries().size());
    if (tk_.call({paths.count_label, "cget", "-text"}) != count) {
        tk_.call({paths.count_label, "configure", "-text", count});
    }
    if (shown.empty()) {
        list_view_.show(std::nullopt);
        // The texts stay; the entry they came from may have moved or gone.
        form_model_.detach();
        return;
    }
    list_view_.show(std::min(selected_row, shown.size() - 1));
    // Delivered at once, so the form shows the row when the rebuild returns.
    _load_selected();
}

void App::refresh_list() {
    _show_rows(_current_rows());
}

void App::_refresh_list_quietly() noexcept {
    try {
        refresh_list();
    } catch (...) {
        // Reported by no one, as typing goes on: the list keeps the rows of
        // the last rebuild that worked.
    }
}

void App::_load_selected() {
    const std::optional<std::size_t> position = list_view_.selected();
    if (!position || *position >= doc_.entries().size() || !doc_.entries()[*position].is_object()) {
        return;
    }
    duplicate_source_.reset();  // a stored song in the form ends duplicate mode
    form_model_.load(doc_.entries()[*position].as_object(), *position);
    form_.show();
}

void App::on_select() {
    const std::optional<std::size_t> position = list_view_.selected();
    if (!position || position == form_model_.source()) {
        return;
    }
    if (form_model_.changed()) {
        // The edit being asked about is kept for the song it belongs to.
        _reselect_form_song();
        if (!_may_replace_form()) {
            _reselect_form_song();
            return;
        }
    }
    // A kept edit rebuilt the list: the row picked is found again by its song.
    if (const std::optional<std::size_t> row = list_.row_of(*position)) {
        list_view_.select_row(*row);
    }
    _load_selected();
}

void App::_reselect_form_song() {
    const std::optional<std::size_t> source = form_model_.source();
    const std::optional<std::size_t> row = source ? list_.row_of(*source) : std::nullopt;
    if (row) {
        list_view_.select_row(*row);
    } else {
        list_view_.clear_selection();
    }
}

void App::_on_search_changed(const std::string& text) {
    if (search_field_.written_by_program || text == list_.search()) {
        return;
    }
    if (editor::cut_to_characters(text, editor::kSearchCharacters)) {
        tk_.call({"after", "idle", search_field_.cut_command});
        return;
    }
    if (!_may_replace_form()) {
        // The field shows a write only from outside this trace.
        tk_.call({"after", "idle", search_field_.revert_command});
        return;
    }
    list_.search_history().record(list_.search(), text, editor::TextHistory::Kind::key);
    list_.set_search(text);
    _refresh_list_quietly();
}

void App::_on_sort_picked() {
    if (!_may_replace_form()) {
        sort_key.set(list_.sort_text());
        return;
    }
    list_.pick_sort(_sort_item_shown());
    // The song being edited stays selected and in view when it is listed.
    const std::optional<std::size_t> editing = form_model_.source();
    try {
        Rows rows = _current_rows();
        if (editing) {
            _select_saved(std::move(rows), *editing);
        } else {
            _show_rows(std::move(rows));
        }
    } catch (const std::exception&) {
        // As for typing in the search: the list keeps the rows it has.
    }
}

void App::after_save_refresh_select(std::size_t saved_position) {
    _select_saved(_current_rows(), saved_position);
}

void App::_select_saved(Rows rows, std::optional<std::size_t> saved_position) {
    const std::size_t selected_row = editor::row_to_select(rows, saved_position).value_or(0);
    _show_rows(std::move(rows), selected_row);
    update_next_id_label();
}

void App::cmd_sort_by_id() {
    if (!_may_replace_form()) {
        return;
    }
    std::optional<editor::PlannedEdit> planned;
    Rows rows;
    try {
        planned = doc_.plan_sort_by_id();
        rows = list_.rows_after(planned->entries_after());
    } catch (const std::exception& e) {
        log(std::string("[ERROR] sort_by_id failed: ") + e.what());
        dialogs_.show_error("エラー", std::string("並び替えに失敗しました。\n") + e.what());
        return;
    }
    // Songs already in order are no change: no undo step, nothing unsaved.
    if (!planned->moves_nothing()) {
        doc_.commit(std::move(*planned));
        _show_rows(std::move(rows));
        _after_songs_change();
    }
    status("song_idで並び替えました");
    log("[INFO] sort by song_id");
}

void App::cmd_undo() {
    if (!doc_.can_undo() || !_may_replace_form() || !doc_.can_undo()) {
        return;
    }
    editor::PlannedEdit planned = doc_.plan_undo();
    std::string list_failure;
    Rows rows = list_.rows_after_or_none(planned.entries_after(), list_failure);
    const editor::EditResult result = doc_.commit(std::move(planned));
    _show_switched(std::move(rows), result, list_failure, "元に戻しました：");
}

void App::cmd_redo() {
    if (!doc_.can_redo() || !_may_replace_form() || !doc_.can_redo()) {
        return;
    }
    editor::PlannedEdit planned = doc_.plan_redo();
    std::string list_failure;
    Rows rows = list_.rows_after_or_none(planned.entries_after(), list_failure);
    const editor::EditResult result = doc_.commit(std::move(planned));
    _show_switched(std::move(rows), result, list_failure, "やり直しました：");
}

void App::_show_switched(Rows rows, const editor::EditResult& result,
                         const std::string& list_failure, std::string_view what) {
    _select_saved(std::move(rows), result.position);
    _after_songs_change();
    std::string text = std::string(what) + result.description;
    if (!list_failure.empty()) {
        text += "（一覧を表示できません：" + list_failure + "）";
    }
    status(text);
}

}  // namespace mde
