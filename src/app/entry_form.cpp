// The entry form's button bar and the commands that add, update and delete
// songs. Each command has the document plan the change, works out the list's
// rows from the plan, and only then commits and redraws.
#include <stdexcept>

#include "app/app.hpp"
#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"
#include "editor/text_form.hpp"
#include "support/log.hpp"

namespace mde {

namespace {

constexpr const char* kNoNextId = "次の空き song_id: -";

std::string text_form_of(const json::Object& entry, std::string_view key) {
    const json::Value* value = entry.find(key);
    return value != nullptr ? editor::text_form(*value) : std::string();
}

}  // namespace

void App::_build_form() {
    tk_.call({"ttk::frame", paths.form});
    tk_.call({"pack", paths.form, "-fill", "both", "-expand", "1"});
    form_.build();
    using editor::Action;
    const std::string& save_one = _action_command(Action::save_one);
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        const std::string field = paths.field_of(editor::FORM_FIELDS[i].key);
        // Enter keeps the edit, as "変更を一時保存" does.
        tk_.call({"bind", field, "<Return>", save_one});
        tk_.call({"bind", field, "<KP_Enter>", save_one});
        // A held-back text is copied whole, never its notice.
        commands_.push_back(tk_.binding([this, i] { return _copy_held_text(i, false); }));
        tk_.call({"bind", field, "<<Copy>>", commands_.back()});
        commands_.push_back(tk_.binding([this, i] { return _copy_held_text(i, true); }));
        tk_.call({"bind", field, "<<Cut>>", commands_.back()});
    }
    tk_.call({"ttk::separator", paths.separator, "-orient", "horizontal"});
    tk_.call({"grid", paths.separator, "-row", "10", "-column", "0", "-columnspan", "4", "-sticky",
              "ew", "-pady", "6"});

    tk_.call({"ttk::frame", paths.button_bar});
    tk_.call({"grid", paths.button_bar, "-row", "21", "-column", "0", "-columnspan", "4", "-sticky",
              "ew", "-pady", "8"});
    const auto button = [&](const std::string& path, const char* text, Action action) {
        tk_.call({"ttk::button", path, "-text", text, "-command", _action_command(action)});
        tk_.call({"pack", path, "-side", "left", "-padx", "4"});
    };
    button(paths.btn_new, "新規楽曲追加", Action::new_song);
    button(paths.btn_save_one, "変更を一時保存", Action::save_one);
    button(paths.btn_delete, "曲データの削除", Action::delete_song);
    tk_.call({"label", paths.frame_bms_drop, "-text",
              "bms / .bme / .bml をクリックで選択 またはD&Dで選択", "-background", "#f0f0f0",
              "-relief", "ridge", "-width", "40", "-height", "4"});
    tk_.call({"pack", paths.frame_bms_drop, "-side", "left", "-padx", "16"});
    _build_bms_drop_area();
    button(paths.btn_sort_id, "song_idで並び替え", Action::sort_by_id);
    button(paths.btn_save_json, "JSONを保存", Action::save);

    tk_.call({"ttk::label", paths.dnd_label, "-text",
              ".bms をドラッグ＆ドロップ（有効化されていません）", "-foreground", "#666"});
    tk_.call({"grid", paths.dnd_label, "-row", "22", "-column", "0", "-columnspan", "4", "-sticky",
              "w", "-pady", "6"});
    tk_.call({"ttk::label", paths.next_id_label, "-text", kNoNextId});
    tk_.call({"grid", paths.next_id_label, "-row", "23", "-column", "0", "-columnspan", "4",
              "-sticky", "w"});
}

std::optional<editor::WholeNumber> App::_next_free_id() {
    try {
        return editor::suggest_next_id(doc_.entries());
    } catch (const std::exception& e) {
        dialogs_.show_error("エラー",
                            std::string("次の空き song_id を決められません。\n") + e.what());
        return std::nullopt;
    }
}

bool App::_copy_held_text(std::size_t field, bool cut) {
    const std::string* held = form_model_.held_text(field);
    const std::string path = paths.field_of(editor::FORM_FIELDS[field].key);
    if (held == nullptr || tk_.call({path, "selection", "present"}) != "1") {
        return false;
    }
    tk_.call({"clipboard", "clear", "-displayof", path});
    tk_.call({"clipboard", "append", "-displayof", path, "--", *held});
    if (cut) {
        form_model_.type(field, "", editor::TextHistory::Kind::whole);
        form_.show();
    }
    return true;
}

void App::cmd_new() {
    if (!_may_replace_form()) {
        return;
    }
    const std::optional<editor::WholeNumber> next = _next_free_id();
    if (!next) {
        return;
    }
    list_view_.clear_selection();
    form_model_.load_new(next->text());
    form_.show();
    duplicate_source_.reset();
    tk_.call({"focus", paths.field_of("title")});
    status("新規作成モード（必要項目を入力して『変更を保存』）");
}

bool App::cmd_save_one() {
    const std::optional<std::size_t> target = selected_position();
    std::optional<editor::PlannedEdit> planned;
    Rows rows;
    try {
        try {
            // A field that shows the notice of a held-back text saves that text;
            // in duplicate mode an add carries the source song's other members.
            planned =
                doc_.plan_form_save(form_model_.texts_to_save(), target,
                                    target || !duplicate_source_ ? nullptr : &*duplicate_source_);
        } catch (const editor::RequiredFieldsEmpty& refused) {
            dialogs_.show_error("エラー", refused.what());
            tk_.call({"focus", paths.field_of(refused.keys().front())});
            return false;
        } catch (const editor::FormRefused& refused) {
            dialogs_.show_error("エラー", refused.what());
            return false;
        }
        // A form that holds what the entry holds changes nothing, and is
        // shown as saved all the same.
        rows = planned ? list_.rows_after(planned->entries_after()) : _current_rows();
    } catch (const std::exception& e) {
        dialogs_.show_error("エラー", std::string("一時保存できません。\n") + e.what());
        return false;
    }

    const std::size_t saved_position =
        planned ? *doc_.commit(std::move(*planned)).position : *target;
    duplicate_source_.reset();
    _select_saved(std::move(rows), saved_position);
    if (!list_view_.selected_row()) {
        // Not listed under the search: the form shows the song as kept.
        form_model_.load(doc_.entries()[saved_position].as_object(), saved_position);
        form_model_.detach();
        form_.show();
    }
    _after_songs_change();
    status(target ? "1曲を更新しました" : "1曲を追加しました");
    return true;
}

void App::cmd_delete() {
    if (!selected_position() || !_may_replace_form()) {
        return;
    }
    // A kept edit may have moved the song in the list.
    const std::optional<std::size_t> selected = selected_position();
    const std::optional<std::size_t> selected_row = list_view_.selected_row();
    if (!selected || !selected_row) {
        return;
    }
    const std::size_t position = *selected;
    const json::Object& entry = doc_.entries()[position].as_object();
    const std::string question = "songID（" + text_form_of(entry, "song_id") +
                                 "）のデータを削除しますか？\n『" + text_form_of(entry, "title") +
                                 "』";
    // Return in the question keeps the song.
    if (!dialogs_.ask_yes_no("確認", question, DefaultButton::No)) {
        return;
    }

    editor::PlannedEdit planned = doc_.plan_delete(position);
    // The entry goes all the same; a list that cannot be built in its order
    // is emptied rather than left pointing at old positions.
    std::string list_failure;
    Rows rows = list_.rows_after_or_none(planned.entries_after(), list_failure);
    doc_.commit(std::move(planned));
    // The row that took the deleted one's place, or the new last row.
    _show_rows(std::move(rows), *selected_row);
    _after_songs_change();
    if (list_failure.empty()) {
        status("1曲を削除しました");
    } else {
        status("1曲を削除しました（一覧を表示できません：" + list_failure + "）");
    }
    update_next_id_label();
}

void App::update_next_id_label() {
    std::string text = kNoNextId;
    try {
        text = "次の空き song_id: " + editor::suggest_next_id(doc_.entries()).text();
    } catch (const std::exception& e) {
        log(std::string("[WARN] next free song_id unknown: ") + e.what());
    }
    tk_.call({paths.next_id_label, "configure", "-text", text});
}

}  // namespace mde
