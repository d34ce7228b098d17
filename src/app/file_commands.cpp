#include <stdexcept>

#include "app/app.hpp"
#include "app/dialog_texts.hpp"
#include "database/database_file.hpp"
#include "database/settings.hpp"
#include "editor/database_check.hpp"
#include "support/log.hpp"

namespace mde {

bool App::_may_drop_changes() {
    if (!doc_.unsaved()) {
        return true;
    }
    switch (dialogs_.ask_yes_no_cancel("確認", "保存されていない変更があります。保存しますか？")) {
        case Answer::Yes:
            cmd_save();
            // A save that failed or was cancelled keeps the window as it is.
            return !doc_.unsaved();
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

void App::cmd_quit() {
    if (_may_replace_form() && _may_drop_changes()) {
        tk_.call({"destroy", "."});
    }
}

void App::cmd_open() {
    if (!_may_replace_form() || !_may_drop_changes()) {
        return;
    }
    std::optional<std::string> path =
        dialogs_.ask_open_path("music_data.json を選択", {{"JSON", "*.json"}, {"すべて", "*.*"}});
    if (!path) {
        return;
    }
    _open_path(*path);
}

bool App::_open_path(const std::string& path) {
    try {
        load_json(path);
    } catch (const std::exception& e) {
        log(std::string("[ERROR] open failed: ") + e.what());
        dialogs_.show_error("エラー", failure_message("JSONの読み込みに失敗しました。", e));
        return false;
    }
    remember_database(path);
    return true;
}

void App::load_json(const std::string& path) {
    json::Value database = read_json(path);
    json::Object& members = database.as_object();
    json::Array& data = members.at("data").as_array();
    // The search's texts and the sorted order are made here, once, for the
    // keystrokes to come.
    editor::ListedOrder listed;
    list_.pick_sort(_sort_item_shown());
    Rows rows;
    try {
        rows = listed.positions(data, 0, list_.search(), list_.sort());
    } catch (const std::exception& e) {
        // Every failure to open names the file, as the reader's own do.
        throw std::runtime_error(path + ": " + e.what());
    }
    // Part of every open: what the game or a later save would trip over is
    // told now, once, without a window in the way.
    const std::size_t findings = editor::count_findings(data);

    doc_.replace(path, std::move(members.at("data_ver")), std::move(data));
    list_.keep_order(std::move(listed), doc_.revision());
    duplicate_source_.reset();
    _show_rows(std::move(rows));
    _after_songs_change();
    if (findings == 0) {
        status("読み込み完了");
    } else {
        log("[WARN] database check: " + std::to_string(findings) + " findings");
        status("読み込み完了（確認が必要な項目が " + std::to_string(findings) +
               " 件あります：ツール → データの検査）");
    }
    update_next_id_label();
    // The arrows move through the songs at once.
    tk_.call({"focus", paths.listbox});
}

void App::cmd_save() {
    if (!_may_replace_form()) {
        return;
    }
    if (!doc_.path()) {
        std::optional<std::string> chosen =
            dialogs_.ask_save_path("保存先を選択", ".json", {{"JSON", "*.json"}});
        if (!chosen) {
            return;
        }
        doc_.set_path(*chosen);
    }
    const std::string path = *doc_.path();
    try {
        const SavedDatabase saved = save_json(path, doc_.data_ver(), doc_.entries());
        check_written_json(path, saved.written);
        doc_.mark_saved();
        // A file written in place has only its backup to fall back on: the
        // user learns where it is.
        status(saved.in_place && saved.backup
                   ? "保存しました（バックアップ：" + *saved.backup + "）"
                   : std::string("保存しました"));
        log("[INFO] saved: " + path);
    } catch (const std::exception& e) {
        log(std::string("[ERROR] save failed: ") + e.what());
        dialogs_.show_error("エラー", failure_message("保存に失敗しました。", e));
    }
    remember_database(path);
}

}  // namespace mde
