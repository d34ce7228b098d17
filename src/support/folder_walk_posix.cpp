#include <system_error>

#include "support/folder_walk.hpp"

namespace mde {

// Any link shows in symlink_status() here; nothing more to look at.
bool is_link(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored));
}

}  // namespace mde
