#include "app/app.hpp"
#include "database/settings.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

void App::_add_tooltips() {
    startup_timer_.clear();
    _attach_tooltips();
    enable_dnd_if_possible();

    // A database named on the command line is opened as the open command
    // opens it, in place of the last one.
    std::optional<std::string> last_json;
    if (start_path_) {
        _open_path(*start_path_);
    } else {
        last_json = configured_last_json();
    }
    if (last_json && !last_json->empty()) {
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
            dialogs_.show_error("エラー",
                                std::string("JSONの読み込みに失敗しました。\n") + e.what());
        }
    }
    log("[INFO] App started");
    startup_done_ = true;
}

}  // namespace mde
