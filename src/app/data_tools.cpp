// Tools for people who keep a large song list: the data check's window, the
// keys that entries lack filled in, a field set on every song shown, and a
// song duplicated. Each change to the songs is one undoable change.
#include <algorithm>
#include <stdexcept>

#include "app/app.hpp"
#include "editor/bulk_edits.hpp"
#include "editor/form_entry.hpp"
#include "editor/form_fields.hpp"
#include "editor/text_form.hpp"
#include "editor/window_geometry.hpp"
#include "support/tk/text.hpp"

namespace mde {

// The CheckWindow is made on first use and kept in tools_.check; its hooks read doc_.entries()
// when called, so every check sees the songs as they are at that moment.
void App::cmd_check_database() {
    if (!tools_.check) {
        CheckWindow::Hooks hooks;
        hooks.command = [this](std::function<void()> fn) { return callback(std::move(fn)); };
        hooks.check = [this] { return editor::check_database(doc_.entries()); };
        hooks.go_to = [this](const editor::Finding& finding) { _go_to_finding(finding); };
        hooks.fill_missing_keys = [this] { cmd_fill_missing_keys(); };
        tools_.check = std::make_unique<CheckWindow>(tk_, paths.check_window, std::move(hooks));
    }
    tools_.check->open();
}

// Only refreshes once the window object exists; recheck itself does nothing while its toplevel is
// closed.
void App::_recheck_if_open() {
    if (tools_.check) {
        tools_.check->recheck();
    }
}

void App::_go_to_finding(const editor::Finding& finding) {
    // A finding whose position is past the end of the entries is ignored.
    if (finding.position >= doc_.entries().size()) {
        return;
    }
    std::optional<std::size_t> row = list_.row_of(finding.position);
    // When a search filter hides the song, the filter is cleared and the lookup is tried again.
    if (!row && !search_var.get().empty()) {
        search_var.set("");  // the list is rebuilt with every song
        row = list_.row_of(finding.position);
    }
    if (!row) {
        status("この曲は一覧に表示できません（" + finding.message + "）");
        return;
    }
    list_view_.select_row(*row);
    on_select();
    // A form_field_index at or past FORM_FIELD_COUNT means the key has no field in the form, so
    // focus goes to the list instead.
    const bool has_field = editor::form_field_index(finding.key) < editor::FORM_FIELD_COUNT;
    tk_.call({"focus", has_field ? paths.field_of(finding.key) : paths.listbox});
}

void App::cmd_fill_missing_keys() {
    std::optional<editor::PlannedEdit> planned = doc_.plan_fill_missing_keys();
    if (!planned) {
        status("足りないキーはありません");
        return;
    }
    // The selection is taken, and the rows are computed from the planned entries, before commit
    // changes the entries; _select_saved uses both afterwards.
    const std::optional<std::size_t> selected = selected_position();
    std::string list_failure;
    Rows rows = list_.rows_after_or_none(planned->entries_after(), list_failure);
    doc_.commit(std::move(*planned));
    _select_saved(std::move(rows), selected);
    _after_songs_change();
    status("足りないキーを補いました");
}

void App::cmd_bulk_change() {
    const std::string& top = paths.bulk_dialog;
    // Only one dialog at a time: an open one is raised instead.
    if (tk_.call({"winfo", "exists", top}) == "1") {
        tk_.call({"raise", top});
        return;
    }
    tk_.call({"toplevel", top});
    tk_.call({"wm", "title", top, "一括変更"});
    tk_.call({"wm", "transient", top, "."});
    tk_.call({"wm", "resizable", top, "0", "0"});
    const std::string body = top + ".body";
    tk_.call({"ttk::frame", body, "-padding", editor::scaled_distance(10)});
    tk_.call({"pack", body, "-fill", "both", "-expand", "1"});
    // The count is the number of rows the list shows now, the same songs bulk_change will change.
    tk_.call({"ttk::label", body + ".what", "-text",
              "一覧に表示中の " + std::to_string(list_.rows().size()) + " 曲を変更します"});
    tk_.call({"grid", body + ".what", "-row", "0", "-column", "0", "-columnspan", "2", "-sticky",
              "w", "-pady", tk::List{"0", editor::scaled_distance(8)}});
    std::vector<std::string> keys;
    for (std::string_view key : editor::bulk_change_keys()) {
        keys.emplace_back(key);
    }
    tk_.call({"ttk::label", body + ".key_label", "-text", "項目"});
    tk_.call({"ttk::combobox", body + ".key", "-state", "readonly", "-width", "16", "-values",
              tk::List(keys)});
    tk_.call({body + ".key", "set", keys.front()});
    tk_.call({"ttk::label", body + ".value_label", "-text", "値"});
    tk_.call({"ttk::entry", body + ".value", "-width", "32"});
    tk_.call({"grid", body + ".key_label", "-row", "1", "-column", "0", "-sticky", "e", "-padx",
              tk::List{"0", editor::scaled_distance(6)}});
    tk_.call({"grid", body + ".key", "-row", "1", "-column", "1", "-sticky", "w"});
    tk_.call({"grid", body + ".value_label", "-row", "2", "-column", "0", "-sticky", "e", "-padx",
              tk::List{"0", editor::scaled_distance(6)}, "-pady", editor::scaled_distance(4)});
    tk_.call({"grid", body + ".value", "-row", "2", "-column", "1", "-sticky", "we"});

    const std::string bar = body + ".bar";
    tk_.call({"ttk::frame", bar});
    tk_.call({"grid", bar, "-row", "3", "-column", "0", "-columnspan", "2", "-sticky", "e", "-pady",
              tk::List{editor::scaled_distance(8), "0"}});
    // Made once: the dialog opens again and again.
    if (tools_.bulk_ok.empty()) {
        // Key and value are read before the destroy, since the widgets go with the dialog; body
        // and top are captured by value and name the same paths each time the dialog is built.
        tools_.bulk_ok = callback([this, body, top] {
            const std::string key = tk_.call({body + ".key", "get"});
            const std::string text = tk_.call({body + ".value", "get"});
            tk_.call({"destroy", top});
            bulk_change(key, text);
        });
    }
    const std::string& ok = tools_.bulk_ok;
    const tk::List cancel{"destroy", top};
    tk_.call({"ttk::button", bar + ".ok", "-text", "OK", "-command", ok});
    tk_.call({"ttk::button", bar + ".cancel", "-text", "キャンセル", "-command", cancel});
    tk_.call({"pack", bar + ".ok", "-side", "left", "-padx", editor::scaled_distance(4)});
    tk_.call({"pack", bar + ".cancel", "-side", "left"});
    // Return in the value field acts as OK.
    tk_.call({"bind", body + ".value", "<Return>", ok});
    tk_.call({"bind", top, "<Escape>", cancel});
    tk_.call({"wm", "protocol", top, "WM_DELETE_WINDOW", cancel});
    tk_.call({"focus", body + ".value"});
}

void App::bulk_change(const std::string& key, const std::string& text) {
    const std::size_t count = list_.rows().size();
    if (count == 0) {
        dialogs_.show_error("エラー", "一覧に曲がありません。");
        return;
    }
    json::Value value;
    try {
        // The text is checked before the question, so a refused value never reaches the confirm
        // dialog.
        value = editor::bulk_change_value(key, text);
    } catch (const editor::FormRefused& refused) {
        dialogs_.show_error("エラー", refused.what());
        return;
    }
    const std::string question = std::to_string(count) + "曲の " + key + " を " +
                                 editor::text_form(value) + " にします。よろしいですか？";
    // No is the default button, so a stray Enter changes nothing.
    if (!dialogs_.ask_yes_no("確認", question, DefaultButton::No)) {
        return;
    }
    const std::optional<std::size_t> selected = selected_position();
    std::optional<editor::PlannedEdit> planned;
    std::string list_failure;
    Rows rows;
    // Planning or computing the rows may throw; in that case nothing is committed and the songs
    // stay as they were.
    try {
        planned = doc_.plan_bulk_change(list_.rows(), key, text);
        if (planned) {
            rows = list_.rows_after_or_none(planned->entries_after(), list_failure);
        }
    } catch (const std::exception& e) {
        dialogs_.show_error("エラー", std::string("一括変更できません。\n") + e.what());
        return;
    }
    // An empty plan commits nothing.
    if (planned) {
        doc_.commit(std::move(*planned));
        _select_saved(std::move(rows), selected);
        _after_songs_change();
    }
    status(std::to_string(count) + "曲を変更しました");
}

void App::cmd_duplicate() {
    const std::optional<std::size_t> selected = selected_position();
    // Returns with no selection, when the selected entry is not an object, or when
    // _may_replace_form returns false.
    if (!selected || !doc_.entries()[*selected].is_object() || !_may_replace_form()) {
        return;
    }
    // With no free id, nothing changes.
    const std::optional<editor::WholeNumber> next = _next_free_id();
    if (!next) {
        return;
    }
    // A copy: the duplicate shares nothing with the song it was made from.
    json::Object source = doc_.entries()[*selected].as_object();
    // The selection is cleared before the form gets the copy with its new id.
    list_view_.clear_selection();
    form_model_.load_copy(source, next->text());
    form_.show();
    duplicate_source_ = std::move(source);
    tk_.call({"focus", paths.field_of("title")});
    status("複製モード（必要項目を確認して『変更を一時保存』）");
}

}  // namespace mde
