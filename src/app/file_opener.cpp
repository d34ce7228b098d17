/*
 * Passes the path straight to open_with_desktop and returns its answer unchanged.
 */
#include "app/file_opener.hpp"

#include "support/desktop_open.hpp"

namespace mde {

std::optional<std::string> DesktopFileOpener::open(const std::string& path) noexcept {
    return open_with_desktop(path);
}

}  // namespace mde
