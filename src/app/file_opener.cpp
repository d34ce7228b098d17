#include "app/file_opener.hpp"

#include "support/desktop_open.hpp"

namespace mde {

void DesktopFileOpener::open(const std::string& path) noexcept {
    open_with_desktop(path);
}

}  // namespace mde
