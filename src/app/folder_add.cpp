// Adding whole songs from their chart folders: the folder from the menu's
// folder dialog or from a drop, read in steps behind a progress bar, looked
// at in a window of its own, and the checked songs added at the end of the
// database as one change.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.hpp"
#include "editor/dropped_paths.hpp"
#include "editor/found_songs.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

constexpr const char* kFolderAddWindow = ".folder_add";

bool is_folder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path_from_utf8(path), ignored);
}

}  // namespace

void App::cmd_add_bms_folder() {
    const std::optional<std::string> folder = dialogs_.ask_folder("曲フォルダを選択");
    if (folder) {
        _add_songs_from_folder(*folder);
    }
}

bool App::_drop_folder(const std::vector<std::string>& dropped) {
    for (const std::string& path : dropped) {
        // A chart passes one of the chart rules by its name: that drop is an import.
        if (editor::drop_area_takes(path)) {
            return false;
        }
    }
    for (const std::string& path : dropped) {
        if (is_folder(path)) {
            _add_songs_from_folder(path);
            return true;
        }
    }
    return false;
}

void App::_add_songs_from_folder(const std::string& folder) {
    if (tools_.folder_add) {
        _retire_folder_add();
    }
    tools_.folder_add = std::make_unique<FolderAddWindow>(
        tk_, kFolderAddWindow, folder, doc_.entries(), [this] { _add_found_songs(); },
        [this] { _retire_folder_add(); });
}

void App::_retire_folder_add() {
    // The window may be closing from inside one of its own commands: its
    // controls go now, the object that runs the command after it returns.
    tk_.call({"destroy", tools_.folder_add->path()});
    tools_.retired_folder_adds.push_back(std::move(tools_.folder_add));
    if (tools_.reap_command.empty()) {
        tools_.reap_command = callback(
            [this] {
                tools_.reap_timer.clear();
                tools_.retired_folder_adds.clear();
            },
            tk::Entry::scheduled);
    }
    if (tools_.reap_timer.empty()) {
        tools_.reap_timer = tk_.call({"after", "idle", tools_.reap_command});
    }
}

void App::_add_found_songs() {
    // The first added song is shown in the form: typed edits are asked about.
    if (!_may_replace_form()) {
        return;
    }
    FolderAddWindow& window = *tools_.folder_add;
    std::optional<editor::PlannedEdit> planned;
    std::size_t count = 0;
    try {
        std::vector<json::Value> added = editor::entries_of_checked(window.songs(), doc_.entries());
        count = added.size();
        if (count == 0) {
            return;
        }
        planned = doc_.plan_add_songs(std::move(added));
    } catch (const std::exception& e) {
        log(std::string("[ERROR] add from folder failed: ") + e.what());
        dialogs_.show_error("エラー", std::string("フォルダから追加できません。\n") + e.what());
        return;
    }
    std::string list_failure;
    Rows rows = list_.rows_after_or_none(planned->entries_after(), list_failure);
    const editor::EditResult result = doc_.commit(std::move(*planned));

    log("[INFO] added " + std::to_string(count) + " songs from folder: " + window.folder());
    for (const editor::FoundSong& found : window.songs()) {
        if (found.checked) {
            for (const std::string& report : found.song.reports) {
                log("[WARN] " + found.folder + ": " + report);
            }
        }
    }
    for (const std::string& unreadable : window.unreadable()) {
        log("[WARN] " + unreadable);
    }
    _retire_folder_add();
    _select_saved(std::move(rows), *result.position);
    _after_songs_change();
    std::string text = std::to_string(count) + "曲を追加しました";
    if (!list_failure.empty()) {
        text += "（一覧を表示できません：" + list_failure + "）";
    }
    status(text);
}

}  // namespace mde
