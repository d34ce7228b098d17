#include "app/failure_report.hpp"

#include <string>

#include "support/log.hpp"

namespace mde {

tk::FailurePolicy report_failures(Dialogs& dialogs) {
    return [&dialogs](const std::exception_ptr& error, tk::Entry entry) {
        const std::string text = tk::failure_text(error);
        log("[ERROR] " + text);
        if (entry != tk::Entry::user_action) {
            return;
        }
        try {
            dialogs.show_error("エラー", text);
        } catch (...) {
            // The line in the log is all that can be told.
            log("[ERROR] the error dialog cannot be shown: " +
                tk::failure_text(std::current_exception()));
        }
    };
}

}  // namespace mde
