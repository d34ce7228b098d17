// The editor's one answer to a failure that no command caught: the window
// must not end for it, and the work in it must not be lost.
#pragma once

#include "app/dialogs.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// Logs "[ERROR] " and the failure's text; when the user's action led to it,
// shows the text in the "エラー" dialog too. Then the editor carries on. The
// dialogs must outlive the policy's use.
tk::FailurePolicy report_failures(Dialogs& dialogs);

}  // namespace mde
