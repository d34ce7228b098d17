#include "support/desktop_open.hpp"

// windows.h first: shellapi.h builds on its types.
#include "support/windows_api.hpp"

#include <objbase.h>
#include <shellapi.h>

#include "support/paths.hpp"

namespace mde {

bool open_with_desktop(const std::string& utf8_path) noexcept {
    try {
        const std::wstring path = path_from_utf8(utf8_path).wstring();
        // The application the shell picks may be reached through COM. A
        // thread where COM already runs in another mode keeps it.
        const HRESULT com =
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        SHELLEXECUTEINFOW request{};
        request.cbSize = sizeof request;
        // Wait until the shell has handed the file on, and show no message
        // box of its own when it cannot.
        request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        request.lpVerb = L"open";
        request.lpFile = path.c_str();
        request.nShow = SW_SHOWNORMAL;
        const bool opened = ShellExecuteExW(&request) != FALSE;
        if (SUCCEEDED(com)) {
            CoUninitialize();
        }
        return opened;
    } catch (...) {
        return false;
    }
}

}  // namespace mde
