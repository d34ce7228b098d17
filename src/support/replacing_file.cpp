#include "support/replacing_file.hpp"

#include <stdexcept>
#include <system_error>

#include "support/os_error.hpp"
#include "support/paths.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace mde {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& target, const std::string& reason) {
    throw std::runtime_error("cannot write: " + path_to_utf8(target) + ": " + reason);
}

// A link to the database is kept: the file it points to is replaced.
fs::path resolve_link(fs::path path) {
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        fs::path resolved = fs::canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

// Only a regular file is replaced: a FIFO or a device (through a link, say)
// would otherwise give way to a plain file.
ReplacingFile::Target inspect(const std::string& utf8_path) {
    ReplacingFile::Target target{resolve_link(path_from_utf8(utf8_path)), std::nullopt};
#ifdef _WIN32
    std::error_code error;
    const fs::file_status status = fs::status(target.path, error);
    if (fs::is_directory(status)) {
        fail(target.path, error_text(std::make_error_code(std::errc::is_a_directory)));
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        fail(target.path, "not a regular file");
    }
#else
    struct stat old_file {};
    if (::stat(target.path.c_str(), &old_file) == 0) {
        if (S_ISDIR(old_file.st_mode)) {
            fail(target.path, error_text(std::make_error_code(std::errc::is_a_directory)));
        }
        if (!S_ISREG(old_file.st_mode)) {
            fail(target.path, "not a regular file");
        }
        target.mode = old_file.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail(target.path, error_text(last_os_error()));
    }
#endif
    remove_leftover_temporaries(target.path);
    return target;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& utf8_path)
    : target_(inspect(utf8_path)), temporary_(target_.path, path_to_utf8(target_.path)) {}

void ReplacingFile::commit() {
    temporary_.finish(target_.mode);
    temporary_.move_over(target_.path);
#ifndef _WIN32
    // The rename itself reaches the disk with the directory; a failure here
    // no longer puts the content at risk, so it is not reported.
    const fs::path directory =
        target_.path.has_parent_path() ? target_.path.parent_path() : fs::path(".");
    const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd >= 0) {
        ::fsync(directory_fd);
        ::close(directory_fd);
    }
#endif
}

}  // namespace mde
