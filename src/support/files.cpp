#include "support/files.hpp"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/os_error.hpp"
#include "support/paths.hpp"

#ifdef _WIN32
#include <io.h>

#include "support/windows_api.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mde {

namespace {

[[noreturn]] void throw_not_regular(const std::string& utf8_path) {
    throw std::runtime_error("cannot open: " + utf8_path + ": not a regular file");
}

#ifdef _WIN32

FilePtr open_regular(const std::string& utf8_path, const char* mode) {
    const std::filesystem::path path = path_from_utf8(utf8_path);
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    errno = 0;
    FilePtr file(_wfopen(path.c_str(), wide_mode.c_str()));
    if (!file) {
        int error = errno != 0 ? errno : EIO;
        // Windows answers "permission denied" for a folder.
        std::error_code ignored;
        if (error == EACCES && std::filesystem::is_directory(path, ignored)) {
            error = EISDIR;
        }
        throw std::runtime_error(os_error_text("cannot open", path, error));
    }
    // Devices and pipes ("CON", "\\.\pipe\...") are not files to read or append to.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        throw_not_regular(utf8_path);
    }
    return file;
}

#else

FilePtr open_regular(const std::string& utf8_path, const char* mode) {
    const std::filesystem::path path = path_from_utf8(utf8_path);
    const bool appending = mode[0] == 'a';
    // Without O_NONBLOCK, opening a FIFO waits for its other end, for good if
    // none comes; what is opened is then checked before a byte is read.
    const int flags =
        (appending ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        throw std::runtime_error(os_error_text("cannot open", path, errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(os_error_text("cannot open", path, error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode)) {
            throw std::runtime_error(os_error_text("cannot open", path, EISDIR));
        }
        throw_not_regular(utf8_path);
    }
    // A regular file never blocks; the flag goes so that nothing later meets it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FilePtr file(::fdopen(fd, mode));
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw std::runtime_error(os_error_text("cannot open", path, error));
    }
    return file;
}

#endif

// Only regular files: a FIFO, a device (a link to /dev/zero) or a socket
// would block the window or never end.
FilePtr open_or_throw(const std::string& utf8_path, const char* mode) {
    if (utf8_path.find('\0') != std::string::npos) {
        throw std::runtime_error(os_error_text("cannot open", path_from_utf8(utf8_path), ENOENT));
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
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, size, file);
    if (got < size && std::ferror(file)) {
        throw std::runtime_error(
            os_error_text("cannot read", path_from_utf8(utf8_path), errno != 0 ? errno : EIO));
    }
    return got;
}

std::string read_file(const std::string& utf8_path) {
    FilePtr file = open_for_reading(utf8_path);
    std::string content;
    char buffer[1 << 16];
    std::size_t got = 0;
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
    if (std::filesystem::status_known(status) &&
        status.type() != std::filesystem::file_type::none) {
        return status.type() != std::filesystem::file_type::not_found;
    }
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return false;
    }
    throw std::runtime_error("cannot check: " + path_to_utf8(path) + ": " + error_text(error));
}

}  // namespace mde
