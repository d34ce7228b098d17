/*
 * Finds the folder of the running executable. For each of the Tcl and Tk library folders under it
 * that exists, it sets the matching environment variable.
 */
#include "windows_tcl_library.hpp"

#include <stdlib.h>
#include <string>

#include "support/windows_api.hpp"

namespace mde {

namespace {

std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    // With no separator, the result is empty and the caller changes nothing.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool is_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// _wputenv_s changes the C runtime's copy of the environment, which Tcl
// reads, and the process's one alike.
void use_folder(const wchar_t* name, const std::wstring& folder) {
    // If the folder is missing, any value the variable already holds stays in place.
    if (is_folder(folder)) {
        _wputenv_s(name, folder.c_str());
    }
}

}  // namespace

void use_tcl_library_beside_program() {
    const std::wstring folder = program_folder();
    if (folder.empty()) {
        return;
    }
    use_folder(L"TCL_LIBRARY", folder + L"\\lib\\tcl8.6");
    use_folder(L"TK_LIBRARY", folder + L"\\lib\\tk8.6");
}

}  // namespace mde
