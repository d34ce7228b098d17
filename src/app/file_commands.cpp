#include "app/app.hpp"
#include "database/settings.hpp"
#include "database/database_file.hpp"
#include "json/reader.hpp"
#include "support/files.hpp"
#include "support/log.hpp"

namespace mde {

void App::cmd_open() {
    std::optional<std::string> path =
        dialogs_.ask_open_path("music_data.json を選択", {{"JSON", "*.json"}, {"すべて", "*.*"}});
    if (!path) {
        return;
    }
    try {
        load_json(*path);
    } catch (const std::exception& e) {
        log(std::string("[ERROR] open failed: ") + e.what());
        dialogs_.show_error("エラー", std::string("JSONの読み込みに失敗しました。\n") + e.what());
        return;
    }
    remember_last_json(*path);
}

void App::load_json(const std::string& path) {
    json::Value database = read_json(path);
    json::Object& members = database.as_object();
    json::Array& data = members.at("data").as_array();
    ListRows rows = _compute_rows(data);
    std::optional<std::string> opened_path = path;

    json_path = std::move(opened_path);
    data_ver = std::move(members.at("data_ver"));
    entries = std::move(data);
    _show_rows(std::move(rows));
    status("読み込み完了");
    update_next_id_label();
}

void App::cmd_save() {
    if (!json_path) {
        std::optional<std::string> chosen =
            dialogs_.ask_save_path("保存先を選択", ".json", {{"JSON", "*.json"}});
        if (!chosen) {
            return;
        }
        json_path = *chosen;
    }
    const std::string path = *json_path;
    try {
        if (path_exists(path)) {
            backup_json(path);
        }
        write_json(path, data_ver, entries);
        // Only proves that the written file reads back as JSON.
        json::check_file(path);
        status("保存しました");
        log("[INFO] saved: " + path);
    } catch (const std::exception& e) {
        log(std::string("[ERROR] save failed: ") + e.what());
        dialogs_.show_error("エラー", std::string("保存に失敗しました。\n") + e.what());
    }
    remember_last_json(path);
}

}  // namespace mde
