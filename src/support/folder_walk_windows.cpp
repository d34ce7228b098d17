#include "support/folder_walk.hpp"
#include "support/windows_api.hpp"

namespace mde {

// A junction is no symbolic link to the C++ library, yet leads elsewhere
// just the same: every reparse point counts as a link.
bool is_link(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace mde
