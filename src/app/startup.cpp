#include "app/app.hpp"
#include "app/path_exists.hpp"
#include "app/settings.hpp"
#include "support/log.hpp"

namespace mde {

void App::_add_tooltips() {
    startup_timer_.clear();
    // The tooltips and the drop target of the hint label attach here.

    std::optional<std::string> last_json = configured_last_json();
    if (last_json && !last_json->empty() && path_exists(*last_json)) {
        try {
            load_json(*last_json);
        } catch (const std::exception& e) {
            dialogs_.show_error("エラー",
                                std::string("JSONの読み込みに失敗しました。\n") + e.what());
        }
    }
    log("[INFO] App started");
    startup_done_ = true;
}

}  // namespace mde
