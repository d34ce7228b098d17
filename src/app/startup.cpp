#include "app/app.hpp"
#include "app/dialog_texts.hpp"
#include "database/settings.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

void App::_add_tooltips() {
    start_.timer.clear();
    // The window is laid out and drawn before a database is read: a start
    // slower than the step's delay (as under Windows) would otherwise read it
    // into a window whose controls are not yet on the screen, where the
    // list cannot take the focus.
    tk_.call({"update", "idletasks"});
    _attach_tooltips();
    enable_dnd_if_possible();

    // The user was quicker than this step: songs added, or a database opened
    // or saved, are the user's work, which no database opened here may replace.
    const bool user_work = doc_.unsaved() || doc_.can_undo() || doc_.path().has_value();
    // A database named on the command line is opened as the open command
    // opens it, in place of the last one.
    std::optional<std::string> last_json;
    if (start_.path && user_work) {
        log("[INFO] database named at start not opened: the songs were changed or a database "
            "was opened before start-up ended: " +
            *start_.path);
    } else if (start_.path) {
        _open_path(*start_.path);
    } else {
        last_json = configured_last_json();
    }
    if (last_json && !last_json->empty() && user_work) {
        log("[INFO] last database not opened: the songs were changed or a database was opened "
            "before start-up ended: " +
            *last_json);
    } else if (last_json && !last_json->empty()) {
        try {
            // A path that cannot even be checked is reported like one that
            // cannot be read.
            if (path_exists(*last_json)) {
                load_json(*last_json);
            } else {
                log("[WARN] last database not found: " + *last_json);
                // Shown where it is seen, without a second log line; a dialog
                // would stop every start.
                status_var.set("前回のファイルが見つかりません：" +
                               path_to_utf8(path_from_utf8(*last_json).filename()));
            }
        } catch (const std::exception& e) {
            dialogs_.show_error("エラー", failure_message("JSONの読み込みに失敗しました。", e));
        }
    }
    log("[INFO] App started");
    start_.done = true;
}

}  // namespace mde
