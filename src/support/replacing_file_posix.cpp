#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "support/os_error.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

void inspect_existing(ReplacingFile::Target& target) {
    struct stat old_file {};
    if (::stat(target.path.c_str(), &old_file) == 0) {
        if (S_ISDIR(old_file.st_mode)) {
            fail_to_write(target.path, error_text(std::make_error_code(std::errc::is_a_directory)));
        }
        if (!S_ISREG(old_file.st_mode)) {
            fail_to_write(target.path, "not a regular file");
        }
        target.mode = old_file.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
}

void sync_directory(const fs::path& directory) noexcept {
    const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd >= 0) {
        ::fsync(directory_fd);
        ::close(directory_fd);
    }
}

}  // namespace mde
