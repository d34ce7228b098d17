/*
 * Opens files by UTF-8 path through open_regular after refusing any path with an embedded NUL,
 * reads them in 64 KiB pieces, and checks whether a path names anything. Each failure becomes a
 * thrown error naming the path through throw_file_error. read_file calls read_some until it
 * returns 0.
 */
#include "support/files.hpp"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/open_regular.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

// Used when what was opened is neither a regular file nor a directory; a directory gets its own
// EISDIR message instead.
void throw_not_regular(const std::string& utf8_path) {
    throw std::runtime_error("cannot open: " + utf8_path + ": not a regular file");
}

namespace {

// Only regular files: a FIFO, a device (a link to /dev/zero) or a socket
// would block the window or never end.
FilePtr open_or_throw(const std::string& utf8_path, const char* mode) {
    // A NUL would cut the path short at the OS call and open some other file, so such a path is
    // refused as naming nothing (ENOENT).
    if (utf8_path.find('\0') != std::string::npos) {
        throw_file_error("cannot open", path_from_utf8(utf8_path), ENOENT);
    }
    return open_regular(utf8_path, mode);
}

}  // namespace

FilePtr open_for_reading(const std::string& utf8_path) {
    return open_or_throw(utf8_path, "rb");
}

FilePtr open_for_appending(const std::string& utf8_path) {
    return open_or_throw(utf8_path, "ab");
}

std::size_t read_some(std::FILE* file, char* buffer, std::size_t size,
                      const std::string& utf8_path) {
    // Cleared first so an older errno is never reported; if fread set none, EIO is reported
    // instead.
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, size, file);
    // A short count alone also happens at the end of the file; only the stream's error flag marks
    // a failed read.
    if (got < size && std::ferror(file)) {
        throw_file_error("cannot read", path_from_utf8(utf8_path), errno != 0 ? errno : EIO);
    }
    return got;
}

std::string read_file(const std::string& utf8_path) {
    FilePtr file = open_for_reading(utf8_path);
    std::string content;
    char buffer[1 << 16];
    std::size_t got = 0;
    // A short read at the end is appended, then the next call returns 0 and ends the loop; an
    // empty file yields "".
    while ((got = read_some(file.get(), buffer, sizeof buffer, utf8_path)) > 0) {
        content.append(buffer, got);
    }
    return content;
}

bool path_exists(const std::string& utf8_path) {
    if (utf8_path.find('\0') != std::string::npos) {
        return false;
    }
    const std::filesystem::path path = path_from_utf8(utf8_path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // With an error_code, a failed look gives type none; any other known type, not_found included,
    // is a real answer.
    if (std::filesystem::status_known(status) &&
        status.type() != std::filesystem::file_type::none) {
        return status.type() != std::filesystem::file_type::not_found;
    }
    // ENOTDIR means a part of the path is a file, so the path names nothing.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return false;
    }
    // Any other error leaves existence unknown, so it is thrown rather than answered false.
    throw_file_error("cannot check", path, error);
}

}  // namespace mde
