// The editor: one window on the toolkit's event loop.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/app.hpp"
#include "app/desktop_identity.hpp"
#include "app/dialog_texts.hpp"
#include "app/failure_report.hpp"
#include "app/file_opener.hpp"
#include "app/tk_dialogs.hpp"
#include "app/tkdnd.hpp"
#include "support/file_size_signal.hpp"
#include "support/log.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/tcl_library.hpp"

#ifdef _WIN32
#include "support/windows_api.hpp"
#include "windows_tcl_library.hpp"
#endif

namespace {

int run_editor(const char* argv0) {
    mde::ignore_file_size_signal();
    try {
#ifdef _WIN32
        mde::use_tcl_library_beside_program();
#endif
        tk::init_tcl_library(argv0);
        tk::Interp tk(mde::desktop_identity());
        mde::set_window_icon(tk);
        // Tk has made the root window, but nothing is drawn before the event
        // loop runs, so tkdnd is tried before any window is on the screen.
        const bool TK_DND_AVAILABLE = mde::probe_tkdnd(tk);
        mde::use_japanese_dialog_texts(tk);
        mde::TkDialogs dialogs(tk);
        // From here on, a failure in a handler is reported and the editor goes on.
        tk.set_failure_policy(mde::report_failures(dialogs));
        mde::DesktopFileOpener file_opener;
        mde::App app(tk, dialogs, file_opener, TK_DND_AVAILABLE);
        tk.main_loop();
    } catch (const std::exception& e) {
        mde::log(std::string("[FATAL] ") + e.what());
        std::cerr << "music-data-editor: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int, char** argv) {
    return run_editor(argv[0]);
}

#ifdef _WIN32
// A windowed program on Windows starts here.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return run_editor(__argv != nullptr ? __argv[0] : nullptr);
}
#endif
