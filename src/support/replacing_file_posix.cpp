#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "support/flush_to_disk_posix.hpp"
#include "support/os_error.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail_with(const fs::path& target, int error_number) {
    fail_to_write(target, error_text(std::error_code(error_number, std::generic_category())));
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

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
        target.owner = FileOwner{static_cast<std::uint32_t>(old_file.st_uid),
                                 static_cast<std::uint32_t>(old_file.st_gid)};
        target.links = static_cast<unsigned>(old_file.st_nlink);
    } else if (errno != ENOENT) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
}

void require_writable(const ReplacingFile::Target& target) {
    // The OS is asked with every rule it has (the permission bits, a
    // read-only mount, an immutable flag), without opening the file, which a
    // program that watches it would take for a write. The administrator passes
    // the permission bits: a file that no one may write is still refused, as
    // its owner meant it.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
    if (target.mode && (*target.mode & 0222) == 0) {
        fail_with(target.path, EACCES);
    }
}

bool is_permission_error(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

void write_in_place(const ReplacingFile::Target& target, std::string_view content) {
    const Descriptor fd(::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
    if (!S_ISREG(opened.st_mode)) {
        fail_to_write(target.path, "not a regular file");
    }
#ifdef __linux__
    // The room for the new content is taken before the old is touched, so
    // that a full disk refuses the save with the file whole. A file system
    // that cannot reserve room is written all the same.
    if (!content.empty() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
#endif
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::pwrite(fd.get(), content.data() + done, content.size() - done,
                                         static_cast<off_t>(done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail_to_write(target.path, error_text(last_os_error()));
        }
        if (written == 0) {
            fail_with(target.path, ENOSPC);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 ||
        !flush_to_disk(fd.get())) {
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
