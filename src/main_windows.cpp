// <windows.h> first: <shellapi.h> builds on it.
#include "support/windows_api.hpp"
// (keep this order)
#include <shellapi.h>

#include <filesystem>

#include "program_start.hpp"
#include "support/paths.hpp"
#include "windows_tcl_library.hpp"

namespace mde {

void show_refusal(const std::string& text) {
    const std::wstring wide = path_from_utf8(text).wstring();
    MessageBoxW(nullptr, wide.c_str(), L"music-data-editor", MB_OK | MB_ICONERROR);
}

void prepare_tcl_library() {
    use_tcl_library_beside_program();
}

}  // namespace mde

// A windowed program on Windows starts here, as long as the program defines
// no main(), which MinGW's start-up would call instead. The arguments are read
// from the wide command line: a file dropped on the program or opened with it
// may have a name that the ANSI code page cannot hold.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            args.push_back(mde::path_to_utf8(std::filesystem::path(wide[i])));
        }
        LocalFree(wide);
    }
    return mde::run_editor(__argv != nullptr ? __argv[0] : nullptr, args);
}
