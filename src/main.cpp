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
#include "support/file_size_signal.hpp"
#include "support/log.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/tcl_library.hpp"

#ifdef _WIN32
// <windows.h> first: <shellapi.h> builds on it.
#include "support/windows_api.hpp"
// (keep this order)
#include <shellapi.h>

#include <filesystem>

#include "support/paths.hpp"
#include "windows_tcl_library.hpp"
#endif

namespace {

// Exit status of refused arguments, as command-line programs use it.
constexpr int kUsageStatus = 2;

void tell_refusal(const std::string& text) {
    std::cerr << text << '\n';
#ifdef _WIN32
    // A windowed program has no console to write to.
    const std::wstring wide = mde::path_from_utf8(text).wstring();
    MessageBoxW(nullptr, wide.c_str(), L"music-data-editor", MB_OK | MB_ICONERROR);
#endif
}

int run_editor(const char* argv0, const std::vector<std::string>& args) {
    const mde::editor::CommandLine command_line = mde::editor::read_command_line(args);
    if (command_line.refusal) {
        tell_refusal(*command_line.refusal);
        return kUsageStatus;
    }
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

}  // namespace

int main(int argc, char** argv) {
    return run_editor(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}

#ifdef _WIN32
// A windowed program on Windows starts here. The arguments are read from the
// wide command line: a file dropped on the program or opened with it may have
// a name that the ANSI code page cannot hold.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            args.push_back(mde::path_to_utf8(std::filesystem::path(wide[i])));
        }
        LocalFree(wide);
    }
    return run_editor(__argv != nullptr ? __argv[0] : nullptr, args);
}
#endif
