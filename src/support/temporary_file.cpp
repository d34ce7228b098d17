#include "support/temporary_file.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "support/os_error.hpp"
#include "support/paths.hpp"

#ifdef _WIN32
#include "support/windows_api.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#endif

namespace mde {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kSuffix = ".tmp";

#ifdef _WIN32
// Another program that holds the file open without sharing it (a virus
// scanner, a backup tool, a preview) mostly lets go within a second.
constexpr int kReplaceAttempts = 10;
constexpr DWORD kReplaceRetryMilliseconds = 100;

bool held_by_another_program(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
#endif

// Temporary files of this process that exist now. While there are none, a
// file that carries this process's id is a leftover of an earlier process
// that had the same id.
std::atomic<int> live_temporaries{0};

std::uint64_t process_id() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(::getpid());
#endif
}

std::string name_prefix(const fs::path& named_after) {
    // Appended in pieces: GCC 12 takes "." + a temporary for an overlapping copy.
    std::string prefix = ".";
    prefix += path_to_utf8(named_after.filename());
    prefix += '.';
    return prefix;
}

// ".music_data.json.<process>-<n>.tmp": hidden where a leading dot hides, and
// never the name of a backup.
fs::path temporary_name(const fs::path& named_after) {
    static std::atomic<unsigned> counter{0};
    std::string file_name = name_prefix(named_after);
    file_name += std::to_string(process_id());
    file_name += '-';
    file_name += std::to_string(counter++);
    file_name += kSuffix;
    fs::path name = named_after;
    name.replace_filename(path_from_utf8(file_name));
    return name;
}

#ifdef _WIN32
bool process_runs(std::uint64_t id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD exit_code = 0;
    const bool runs = GetExitCodeProcess(process, &exit_code) && exit_code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}
#else
// A process of another user answers EPERM: it runs.
bool process_runs(std::uint64_t id) {
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) {
        return false;
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}
#endif

// The process id in "<prefix><process>-<n>.tmp", or nothing for another name.
std::optional<std::uint64_t> owner_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    const auto all_digits = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 19 &&
               std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string_view::npos || !all_digits(name.substr(0, dash)) ||
        !all_digits(name.substr(dash + 1))) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (char c : name.substr(0, dash)) {
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return id;
}

#ifndef _WIN32
// macOS's fsync leaves the data in the drive's cache; F_FULLFSYNC empties it,
// where the file system takes it.
bool flush_to_disk(int fd) {
#ifdef __APPLE__
    if (::fcntl(fd, F_FULLFSYNC) == 0) {
        return true;
    }
#endif
    return ::fsync(fd) == 0;
}
#endif

bool is_leftover(std::uint64_t owner) {
    if (owner == process_id()) {
        return live_temporaries.load() == 0;
    }
    return !process_runs(owner);
}

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& named_after, std::string reported_path)
    : reported_path_(std::move(reported_path)) {
    for (int attempt = 1;; ++attempt) {
        fs::path name = temporary_name(named_after);
#ifdef _WIN32
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            path_ = std::move(name);
            break;
        }
        const bool taken = GetLastError() == ERROR_FILE_EXISTS;
#else
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            path_ = std::move(name);
            break;
        }
        const bool taken = errno == EEXIST;
#endif
        if (!taken || attempt == kNameAttempts) {
            fail("cannot write", last_os_error());
        }
    }
    ++live_temporaries;
}

TemporaryFile::~TemporaryFile() {
#ifdef _WIN32
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
    if (!moved_) {
        DeleteFileW(path_.c_str());
    }
#else
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!moved_) {
        ::unlink(path_.c_str());
    }
#endif
    --live_temporaries;
}

void TemporaryFile::fail(std::string_view what, const std::error_code& error) const {
    throw std::runtime_error(std::string(what) + ": " + reported_path_ + ": " + error_text(error));
}

void TemporaryFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
#ifdef _WIN32
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_, bytes.data(), size, &written, nullptr)) {
            fail("cannot write", last_os_error());
        }
#else
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", last_os_error());
        }
        if (written == 0) {
            fail("cannot write", std::make_error_code(std::errc::no_space_on_device));
        }
#endif
        bytes.remove_prefix(static_cast<std::size_t>(written));
#ifdef __linux__
        // Start putting the file on disk while it is written, so that the
        // final fsync has little left to wait for; in steps of several
        // megabytes, as a request per small write (a copy's) costs more
        // than it saves.
        constexpr std::size_t kWritebackStep = std::size_t{8} << 20;
        const std::size_t before = size_;
        size_ += static_cast<std::size_t>(written);
        if (before / kWritebackStep != size_ / kWritebackStep) {
            const std::size_t from = before / kWritebackStep * kWritebackStep;
            ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(size_ - from),
                              SYNC_FILE_RANGE_WRITE);
        }
#endif
    }
}

void TemporaryFile::close() {
#ifdef _WIN32
    HANDLE handle = handle_;
    handle_ = nullptr;
    if (!CloseHandle(handle)) {
        fail("cannot write", last_os_error());
    }
#else
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail("cannot write", last_os_error());
    }
#endif
}

void TemporaryFile::finish(std::optional<unsigned> mode) {
#ifdef _WIN32
    (void)mode;  // Windows keeps no permission bits to carry over.
    if (!FlushFileBuffers(handle_)) {
        fail("cannot write", last_os_error());
    }
#else
    if (mode && ::fchmod(fd_, static_cast<mode_t>(*mode)) != 0) {
        fail("cannot write", last_os_error());
    }
    if (!flush_to_disk(fd_)) {
        fail("cannot write", last_os_error());
    }
#endif
    close();
}

void TemporaryFile::move_over(const fs::path& target) {
#ifdef _WIN32
    // ReplaceFileW keeps the old file's attributes, owner and access list.
    // It refuses a read-only file, which is left as it is. Wine's takes
    // full paths only.
    std::error_code ignored;
    const fs::path full_target = fs::absolute(target, ignored);
    const fs::path full_path = fs::absolute(path_, ignored);
    for (int attempt = 1;; ++attempt) {
        if (ReplaceFileW(full_target.c_str(), full_path.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            break;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            // Nothing to replace yet: a new file.
            if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
                fail("cannot replace", last_os_error());
            }
            break;
        }
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // The old file is gone but the new one kept its temporary name.
            if (!MoveFileExW(path_.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                const std::error_code move_error = last_os_error();
                moved_ = true;  // the new content must stay where it is
                throw std::runtime_error("cannot replace: " + reported_path_ + ": " +
                                         error_text(move_error) + "; the new content is in " +
                                         path_to_utf8(path_));
            }
            break;
        }
        if (!held_by_another_program(error) || attempt == kReplaceAttempts) {
            fail("cannot replace",
                 std::error_code(static_cast<int>(error), std::system_category()));
        }
        Sleep(kReplaceRetryMilliseconds);
    }
#else
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        fail("cannot replace", last_os_error());
    }
#endif
    moved_ = true;
}

bool TemporaryFile::move_to_new_name(const fs::path& target) {
#ifdef _WIN32
    if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return false;
        }
        fail("cannot write", last_os_error());
    }
    moved_ = true;
    return true;
#else
#ifdef __linux__
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        moved_ = true;
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        fail("cannot write", last_os_error());
    }
#endif
    // Where the file system cannot rename without replacing, a second link
    // refuses a name that is taken just as well.
    if (::link(path_.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        fail("cannot write", last_os_error());
    }
    moved_ = true;
    ::unlink(path_.c_str());
    return true;
#endif
}

void remove_leftover_temporaries(const fs::path& named_after) noexcept {
    try {
        const std::string prefix = name_prefix(named_after);
        const fs::path directory =
            named_after.has_parent_path() ? named_after.parent_path() : fs::path(".");
        std::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::optional<std::uint64_t> owner =
                owner_of(path_to_utf8(it->path().filename()), prefix);
            std::error_code ignored;
            if (owner && is_leftover(*owner) &&
                it->symlink_status(ignored).type() == fs::file_type::regular) {
                fs::remove(it->path(), ignored);
            }
        }
    } catch (...) {
        // Out of memory while looking: the leftovers wait for the next save.
    }
}

}  // namespace mde
