#include "support/replacing_file.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>

#include "support/paths.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace mde {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

unsigned long process_id() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// ".music_data.json.<process>-<n>.tmp" beside the target: hidden where a
// leading dot hides, and never the name of a backup.
fs::path temporary_name(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string file_name = ".";
    file_name += path_to_utf8(target.filename());
    file_name += '.';
    file_name += std::to_string(process_id());
    file_name += '-';
    file_name += std::to_string(counter++);
    file_name += ".tmp";
    fs::path name = target;
    name.replace_filename(path_from_utf8(file_name));
    return name;
}

#ifdef _WIN32
std::error_code last_error() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}
#else
std::error_code last_error() {
    return std::error_code(errno, std::generic_category());
}
#endif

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

}  // namespace

void ReplacingFile::fail(std::string_view what, const std::error_code& error) const {
    throw std::runtime_error(std::string(what) + ": " + path_to_utf8(target_) + ": " +
                             error.message());
}

ReplacingFile::ReplacingFile(const std::string& utf8_path)
    : target_(resolve_link(path_from_utf8(utf8_path))) {
#ifdef _WIN32
    std::error_code error;
    if (fs::is_directory(target_, error)) {
        fail("cannot write", std::make_error_code(std::errc::is_a_directory));
    }
#else
    struct stat old_file;
    if (::stat(target_.c_str(), &old_file) == 0) {
        if (S_ISDIR(old_file.st_mode)) {
            fail("cannot write", std::make_error_code(std::errc::is_a_directory));
        }
        keep_mode_ = true;
        mode_ = old_file.st_mode & 07777;
    } else if (errno != ENOENT) {
        fail("cannot write", last_error());
    }
#endif
    create_temporary();
}

ReplacingFile::~ReplacingFile() {
#ifdef _WIN32
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
    if (!committed_ && !temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
    }
#else
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
#endif
}

void ReplacingFile::create_temporary() {
    for (int attempt = 1;; ++attempt) {
        fs::path name = temporary_name(target_);
#ifdef _WIN32
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            temporary_ = std::move(name);
            return;
        }
        const bool taken = GetLastError() == ERROR_FILE_EXISTS;
#else
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = std::move(name);
            return;
        }
        const bool taken = errno == EEXIST;
#endif
        if (!taken || attempt == kNameAttempts) {
            fail("cannot write", last_error());
        }
    }
}

void ReplacingFile::write(std::string_view chunk) {
    while (!chunk.empty()) {
#ifdef _WIN32
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(chunk.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_, chunk.data(), size, &written, nullptr)) {
            fail("cannot write", last_error());
        }
#else
        const ssize_t written = ::write(fd_, chunk.data(), chunk.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", last_error());
        }
        if (written == 0) {
            fail("cannot write", std::make_error_code(std::errc::no_space_on_device));
        }
#endif
        chunk.remove_prefix(static_cast<std::size_t>(written));
#ifdef __linux__
        // Start putting this part on disk now, so that the final fsync has
        // little left to wait for.
        ::sync_file_range(fd_, static_cast<off_t>(size_), written, SYNC_FILE_RANGE_WRITE);
        size_ += static_cast<std::size_t>(written);
#endif
    }
}

void ReplacingFile::close_temporary() {
#ifdef _WIN32
    HANDLE handle = handle_;
    handle_ = nullptr;
    if (!CloseHandle(handle)) {
        fail("cannot write", last_error());
    }
#else
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("cannot write", last_error());
    }
#endif
}

void ReplacingFile::commit() {
#ifdef _WIN32
    if (!FlushFileBuffers(handle_)) {
        fail("cannot write", last_error());
    }
    close_temporary();
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail("cannot replace", last_error());
    }
    committed_ = true;
#else
    if (keep_mode_ && ::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) {
        fail("cannot write", last_error());
    }
    if (::fsync(fd_) != 0) {
        fail("cannot write", last_error());
    }
    close_temporary();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("cannot replace", last_error());
    }

    committed_ = true;
    // The rename itself reaches the disk with the directory; a failure here
    // no longer puts the content at risk, so it is not reported.
    const fs::path directory = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd >= 0) {
        ::fsync(directory_fd);
        ::close(directory_fd);
    }
#endif
}

}  // namespace mde
