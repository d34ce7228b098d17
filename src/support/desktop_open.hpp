// Opening a file with the application that the desktop associates with it.
#pragma once

#include <string>

namespace mde {

// On Windows asks the shell to open the file and waits until it has handed
// it on; no message box appears. Elsewhere runs "open" (macOS) or "xdg-open"
// with the path as its one argument (no shell parses it) and waits for it to
// end. Says whether the file was handed on (the opener's own exit status
// does not count); never throws.
bool open_with_desktop(const std::string& utf8_path) noexcept;

}  // namespace mde
