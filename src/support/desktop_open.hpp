// Opening a file with the application that the desktop associates with it.
#pragma once

#include <string>

namespace mde {

// On Windows asks the shell to open the file. Elsewhere runs "open" (macOS) or
// "xdg-open" with the path as its one argument (no shell parses it) and waits
// for it to end. Every failure is ignored.
void open_with_desktop(const std::string& utf8_path) noexcept;

}  // namespace mde
