// The file menu's commands beyond open and save: save as, and the databases
// opened or saved last.
#include <string>
#include <vector>

#include "app/app.hpp"
#include "database/settings.hpp"
#include "support/files.hpp"
#include "support/log.hpp"

namespace mde {

void App::cmd_save_as() {
    std::optional<std::string> chosen =
        dialogs_.ask_save_path("名前を付けて保存", ".json", {{"JSON", "*.json"}});
    if (!chosen) {
        return;
    }
    // The save makes a backup only of a file that is already at the new path.
    doc_.set_path(*chosen);
    cmd_save();
}

void App::open_recent(const std::string& path) {
    if (_may_drop_changes()) {
        _open_path(path);
    }
}

namespace {

// A path that cannot even be checked is shown as missing.
bool still_there(const std::string& path) {
    try {
        return path_exists(path);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void App::_fill_recent_menu() {
    if (actions_.open_recent.empty()) {
        commands_.push_back(tk_.command(
            [this](const std::vector<std::string>& args) {
                try {
                    open_recent(args.at(0));
                } catch (const std::exception& e) {
                    log(std::string("[ERROR] ") + e.what());
                }
                return std::string();
            },
            1, 1, "path"));
        actions_.open_recent = commands_.back().name();
    }
    const std::string& menu = paths.recent_menu;
    tk_.call({menu, "delete", "0", "end"});
    const std::vector<std::string> recent = configured_recent_json();
    if (recent.empty()) {
        tk_.call({menu, "add", "command", "-label", "（なし）", "-state", "disabled"});
        return;
    }
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // "1 path" to "8 path": the digit picks the item from the keyboard.
        tk_.call({menu, "add", "command", "-label", std::to_string(i + 1) + " " + recent[i],
                  "-underline", "0", "-state", still_there(recent[i]) ? "normal" : "disabled",
                  "-command", tk::List{actions_.open_recent, recent[i]}});
    }
}

}  // namespace mde
