// Opening a file with the application that the desktop associates with it.
#pragma once

#include <optional>
#include <string>

namespace mde {

// On Windows asks the shell to open the file and waits until it has handed
// it on; no message box appears. A file with no program for its kind opens
// in Notepad. Elsewhere runs "open" (macOS) or "xdg-open" with the path as
// its one argument (no shell parses it) and waits for it to end. Nothing
// when the file was handed on; otherwise why not, in words for the user.
// Never throws.
std::optional<std::string> open_with_desktop(const std::string& utf8_path) noexcept;

}  // namespace mde
