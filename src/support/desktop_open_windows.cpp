#include "support/desktop_open.hpp"

// windows.h first: shellapi.h builds on its types.
#include "support/windows_api.hpp"

#include <objbase.h>
#include <shellapi.h>

#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

// Runs the shell's request; the error of a failure, or none.
DWORD shell_execute(const wchar_t* file, const wchar_t* parameters) {
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // Wait until the shell has handed the file on, and show no message
    // box of its own when it cannot.
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"open";
    request.lpFile = file;
    request.lpParameters = parameters;
    request.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&request) != FALSE ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::optional<std::string> open_with_desktop(const std::string& utf8_path) noexcept {
    try {
        const std::wstring path = path_from_utf8(utf8_path).wstring();
        // The application the shell picks may be reached through COM. A
        // thread where COM already runs in another mode keeps it.
        const HRESULT com =
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        DWORD error = shell_execute(path.c_str(), nullptr);
        if (error == ERROR_NO_ASSOCIATION) {
            // A fresh profile has no program for ".log": Notepad reads it.
            const std::wstring quoted = L"\"" + path + L"\"";
            error = shell_execute(L"notepad.exe", quoted.c_str());
        }
        if (SUCCEEDED(com)) {
            CoUninitialize();
        }
        if (error == ERROR_SUCCESS) {
            return std::nullopt;
        }
        return error_text(std::error_code(static_cast<int>(error), std::system_category()));
    } catch (...) {
        return std::string("ファイルを開けません");
    }
}

}  // namespace mde
