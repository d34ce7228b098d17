// The entry form: its twenty fields and button bar, and the commands that
// add, update and delete songs. Each command works out everything that can
// fail before it changes `entries`, then commits and redraws.
#include <stdexcept>

#include "app/app.hpp"
#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"
#include "editor/song_list.hpp"
#include "editor/text_form.hpp"
#include "editor/whole_number_reading.hpp"
#include "support/log.hpp"

namespace mde {

namespace {

constexpr const char* kNoNextId = "次の空き song_id: -";

std::string text_form_of(const json::Object& entry, std::string_view key) {
    const json::Value* value = entry.find(key);
    return value != nullptr ? editor::text_form(*value) : std::string();
}

}  // namespace

std::string App::_add_labeled_entry(const std::string& grid, std::string_view key, int row,
                                    int width) {
    const std::size_t index = editor::form_field_index(key);
    form_vars_[index] = std::make_unique<tk::TextVar>(tk_);
    const std::string label = grid + ".l_" + std::string(key);
    std::string field = grid + ".e_" + std::string(key);
    tk_.call({"ttk::label", label, "-text", key});
    tk_.call({"grid", label, "-row", std::to_string(row), "-column", "0", "-sticky", "e", "-padx",
              tk::List{"0", "6"}, "-pady", "2"});
    tk_.call({"ttk::entry", field, "-width", std::to_string(width), "-textvariable",
              form_vars_[index]->name()});
    tk_.call(
        {"grid", field, "-row", std::to_string(row), "-column", "1", "-sticky", "w", "-pady", "2"});
    return field;
}

void App::_build_form() {
    tk_.call({"ttk::frame", form});
    tk_.call({"pack", form, "-fill", "both", "-expand", "1"});
    for (const editor::FormField& field : editor::FORM_FIELDS) {
        const std::string path = _add_labeled_entry(form, field.key, field.grid_row, field.width);
        if (field.level) {
            level_entries.emplace_back(std::string(field.key), path);
        }
    }
    const std::string separator = form + ".separator";
    tk_.call({"ttk::separator", separator, "-orient", "horizontal"});
    tk_.call({"grid", separator, "-row", "10", "-column", "0", "-columnspan", "4", "-sticky", "ew",
              "-pady", "6"});

    tk_.call({"ttk::frame", button_bar});
    tk_.call({"grid", button_bar, "-row", "21", "-column", "0", "-columnspan", "4", "-sticky", "ew",
              "-pady", "8"});
    const auto button = [&](const std::string& path, const char* text, std::function<void()> fn) {
        tk_.call({"ttk::button", path, "-text", text, "-command", callback(std::move(fn))});
        tk_.call({"pack", path, "-side", "left", "-padx", "4"});
    };
    button(btn_new, "新規楽曲追加", [this] { cmd_new(); });
    button(btn_save_one, "変更を一時保存", [this] { cmd_save_one(); });
    button(btn_delete, "曲データの削除", [this] { cmd_delete(); });
    tk_.call({"label", frame_bms_drop, "-text",
              "bms / .bme / .bml をクリックで選択 またはD&Dで選択", "-background", "#f0f0f0",
              "-relief", "ridge", "-width", "40", "-height", "4"});
    tk_.call({"pack", frame_bms_drop, "-side", "left", "-padx", "16"});
    _build_bms_drop_area();
    button(btn_sort_id, "song_idで並び替え", [this] { cmd_sort_by_id(); });
    button(btn_save_json, "JSONを保存", [this] { cmd_save(); });

    tk_.call({"ttk::label", dnd_label, "-text", ".bms をドラッグ＆ドロップ（有効化されていません）",
              "-foreground", "#666"});
    tk_.call({"grid", dnd_label, "-row", "22", "-column", "0", "-columnspan", "4", "-sticky", "w",
              "-pady", "6"});
    tk_.call({"ttk::label", next_id_label, "-text", kNoNextId});
    tk_.call(
        {"grid", next_id_label, "-row", "23", "-column", "0", "-columnspan", "4", "-sticky", "w"});
}

tk::TextVar& App::form_var(std::string_view key) {
    const std::size_t index = editor::form_field_index(key);
    if (index == editor::FORM_FIELD_COUNT) {
        throw std::out_of_range("no form field for " + std::string(key));
    }
    return *form_vars_[index];
}

std::array<std::string, editor::FORM_FIELD_COUNT> App::_form_texts() const {
    std::array<std::string, editor::FORM_FIELD_COUNT> texts;
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        texts[i] = form_vars_[i]->get();
    }
    return texts;
}

void App::_set_form_texts(const std::array<std::string, editor::FORM_FIELD_COUNT>& texts) {
    for (std::size_t i = 0; i < editor::FORM_FIELD_COUNT; ++i) {
        form_vars_[i]->set(texts[i]);
    }
}

void App::fill_form(const json::Value& entry) {
    if (entry.is_object()) {
        // [text-safety] texts too long for a field are held back
        _set_form_texts(editor::shown_form_texts(entry.as_object()));
    }
}

void App::cmd_new() {
    editor::WholeNumber next;
    try {
        next = editor::suggest_next_id(entries);
    } catch (const std::exception& e) {
        dialogs_.show_error("エラー",
                            std::string("次の空き song_id を決められません。\n") + e.what());
        return;
    }
    std::array<std::string, editor::FORM_FIELD_COUNT> texts = editor::form_texts(DEFAULT_ENTRY());
    texts[editor::form_field_index("song_id")] = next.text();

    list_view_.clear_selection();
    _set_form_texts(texts);
    status("新規作成モード（必要項目を入力して『変更を保存』）");
}

void App::cmd_save_one() {
    const std::optional<std::size_t> target = selected_position();
    json::Object form_entry;
    try {
        // [text-safety] a field still showing a held-back value keeps it
        form_entry =
            editor::collect_form(_form_texts(), target ? &entries[*target].as_object() : nullptr);
        editor::check_required_fields(form_entry);
    } catch (const editor::FormRefused& refused) {
        dialogs_.show_error("エラー", refused.what());
        return;
    }

    ListRows rows;
    json::Value saved;
    std::size_t saved_position = 0;
    try {
        const editor::WholeNumber id = editor::whole_number_from_value(form_entry.at("song_id"));
        const std::vector<std::size_t> holders = editor::positions_with_id(entries, id);
        if (!holders.empty() && (!target || holders.front() != *target)) {
            dialogs_.show_error("エラー", "song_id " + id.text() + " は既に存在します。");
            return;
        }
        if (!target) {
            entries.reserve(entries.size() + 1);  // before any pointer into it is taken
        }
        std::vector<const json::Value*> view = _view_of_entries();
        if (target) {
            saved = json::Value(
                editor::merge_preserve_unknown(entries[*target].as_object(), form_entry));
            saved_position = *target;
            view[saved_position] = &saved;
        } else {
            saved = json::Value(editor::merge_with_defaults(form_entry));
            saved_position = entries.size();
            view.push_back(&saved);
        }
        rows = _compute_rows(view);
    } catch (const std::exception& e) {
        dialogs_.show_error("エラー", std::string("一時保存できません。\n") + e.what());
        return;
    }

    if (target) {
        entries[saved_position] = std::move(saved);
    } else {
        entries.push_back(std::move(saved));
    }
    _select_saved(std::move(rows), saved_position);
    status(target ? "1曲を更新しました" : "1曲を追加しました");
}

void App::cmd_delete() {
    const std::optional<std::size_t> selected = selected_position();
    if (!selected) {
        return;
    }
    const std::size_t position = *selected;
    const json::Object& entry = entries[position].as_object();
    const std::string question = "songID（" + text_form_of(entry, "song_id") +
                                 "）のデータを削除しますか？\n『" + text_form_of(entry, "title") +
                                 "』";
    if (!dialogs_.ask_yes_no("確認", question)) {
        return;
    }

    std::vector<const json::Value*> view = _view_of_entries();
    view.erase(view.begin() + static_cast<std::ptrdiff_t>(position));
    ListRows rows;
    std::string list_failure;
    try {
        rows = _compute_rows(view);
    } catch (const std::exception& e) {
        // The entry goes all the same; the list, which cannot be built in
        // its order, is emptied rather than left pointing at old positions.
        rows = {};
        list_failure = e.what();
    }

    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    _show_rows(std::move(rows));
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
        text = "次の空き song_id: " + editor::suggest_next_id(entries).text();
    } catch (const std::exception& e) {
        log(std::string("[WARN] next free song_id unknown: ") + e.what());
    }
    tk_.call({next_id_label, "configure", "-text", text});
}

}  // namespace mde
