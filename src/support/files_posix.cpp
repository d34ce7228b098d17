#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/open_regular.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

FilePtr open_regular(const std::string& utf8_path, const char* mode) {
    const std::filesystem::path path = path_from_utf8(utf8_path);
    const bool appending = mode[0] == 'a';
    // Without O_NONBLOCK, opening a FIFO waits for its other end, for good if
    // none comes; what is opened is then checked before a byte is read.
    const int flags =
        (appending ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        throw_file_error("cannot open", path, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw_file_error("cannot open", path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode)) {
            throw_file_error("cannot open", path, EISDIR);
        }
        throw_not_regular(utf8_path);
    }
    // A regular file never blocks; the flag goes so that nothing later meets it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FilePtr file(::fdopen(fd, mode));
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw_file_error("cannot open", path, error);
    }
    return file;
}

void take_owner_of(const std::string& utf8_path, const std::string& utf8_model) noexcept {
    if (::geteuid() != 0) {
        return;
    }
    struct stat model {};
    if (::stat(utf8_model.c_str(), &model) == 0) {
        (void)::lchown(utf8_path.c_str(), model.st_uid, model.st_gid);
    }
}

}  // namespace mde
