#include <system_error>

#include "support/os_error.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

void inspect_existing(ReplacingFile::Target& target) {
    std::error_code error;
    const fs::file_status status = fs::status(target.path, error);
    if (fs::is_directory(status)) {
        fail_to_write(target.path, error_text(std::make_error_code(std::errc::is_a_directory)));
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        fail_to_write(target.path, "not a regular file");
    }
}

// The replace itself asks Windows to write through.
void sync_directory(const fs::path&) noexcept {}

}  // namespace mde
