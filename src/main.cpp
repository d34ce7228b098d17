// The editor: one window on the toolkit's event loop.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/desktop_identity.hpp"
#include "app/dialog_texts.hpp"
#include "app/failure_report.hpp"
#include "app/file_opener.hpp"
#include "app/tk_dialogs.hpp"
#include "app/tkdnd.hpp"
#include "editor/command_line.hpp"
#include "program_start.hpp"
#include "support/file_size_signal.hpp"
#include "support/log.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/tcl_library.hpp"

namespace {

// Exit status of refused arguments, as command-line programs use it.
constexpr int kUsageStatus = 2;

void tell_refusal(const std::string& text) {
    std::cerr << text << '\n';
    mde::show_refusal(text);
}

}  // namespace

int mde::run_editor(const char* argv0, const std::vector<std::string>& args) {
    const mde::editor::CommandLine command_line = mde::editor::read_command_line(args);
    if (command_line.refusal) {
        tell_refusal(*command_line.refusal);
        return kUsageStatus;
    }
    mde::ignore_file_size_signal();
    try {
        mde::prepare_tcl_library();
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
        if (command_line.path) {
            app.open_at_start(*command_line.path);
        }
        tk.main_loop();
    } catch (const std::exception& e) {
        mde::log(std::string("[FATAL] ") + e.what());
        std::cerr << "music-data-editor: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
