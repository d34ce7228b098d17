#include <algorithm>
#include <stdexcept>

#include "support/native_file_windows.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/temporary_file.hpp"
#include "support/temporary_name.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

// Another program that holds the file open without sharing it (a virus
// scanner, a backup tool, a preview) mostly lets go within a second.
constexpr int kReplaceAttempts = 10;
constexpr DWORD kReplaceRetryMilliseconds = 100;

bool held_by_another_program(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& named_after, std::string reported_path)
    : reported_path_(std::move(reported_path)) {
    for (int attempt = 1;; ++attempt) {
        fs::path name = temporary_name(named_after);
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file_ = native_file(handle);
            path_ = std::move(name);
            break;
        }
        const bool taken = GetLastError() == ERROR_FILE_EXISTS;
        if (!taken || attempt == kNameAttempts) {
            fail("cannot write", last_os_error());
        }
    }
    count_live_temporaries(+1);
}

TemporaryFile::~TemporaryFile() {
    if (file_ != NO_NATIVE_FILE) {
        CloseHandle(handle_of(file_));
    }
    if (!moved_) {
        DeleteFileW(path_.c_str());
    }
    count_live_temporaries(-1);
}

void TemporaryFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_of(file_), bytes.data(), size, &written, nullptr)) {
            fail("cannot write", last_os_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TemporaryFile::close() {
    HANDLE handle = handle_of(file_);
    file_ = NO_NATIVE_FILE;
    if (!CloseHandle(handle)) {
        fail("cannot write", last_os_error());
    }
}

void TemporaryFile::finish(std::optional<unsigned> mode, std::optional<FileOwner> owner) {
    // Windows keeps no permission bits to carry over, and the replace keeps
    // the old file's owner.
    (void)mode;
    (void)owner;
    if (!FlushFileBuffers(handle_of(file_))) {
        fail("cannot write", last_os_error());
    }
    close();
}

void TemporaryFile::move_over(const fs::path& target) {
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
                throw FileError("cannot replace: " + reported_path_ + ": " +
                                    error_text(move_error) + "; the new content is in " +
                                    path_to_utf8(path_),
                                move_error);
            }
            break;
        }
        if (!held_by_another_program(error) || attempt == kReplaceAttempts) {
            fail("cannot replace",
                 std::error_code(static_cast<int>(error), std::system_category()));
        }
        Sleep(kReplaceRetryMilliseconds);
    }
    moved_ = true;
}

bool TemporaryFile::move_to_new_name(const fs::path& target) {
    if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return false;
        }
        fail("cannot write", last_os_error());
    }
    moved_ = true;
    return true;
}

}  // namespace mde
