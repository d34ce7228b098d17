#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "support/descriptor_posix.hpp"
#include "support/flush_to_disk_posix.hpp"
#include "support/linux_calls.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/temporary_file.hpp"
#include "support/temporary_name.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

}  // namespace

TemporaryFile::TemporaryFile(const fs::path& named_after, std::string reported_path)
    : reported_path_(std::move(reported_path)) {
    for (int attempt = 1;; ++attempt) {
        fs::path name = temporary_name(named_after);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file_ = native_file(fd);
            path_ = std::move(name);
            break;
        }
        const bool taken = errno == EEXIST;
        if (!taken || attempt == kNameAttempts) {
            fail("cannot write", last_os_error());
        }
    }
    count_live_temporaries(+1);
}

TemporaryFile::~TemporaryFile() {
    if (file_ != NO_NATIVE_FILE) {
        ::close(descriptor_of(file_));
    }
    if (!moved_) {
        ::unlink(path_.c_str());
    }
    count_live_temporaries(-1);
}

void TemporaryFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_of(file_), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot write", last_os_error());
        }
        if (written == 0) {
            fail("cannot write", std::make_error_code(std::errc::no_space_on_device));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        // Start putting the file on disk while it is written, so that the
        // final fsync has little left to wait for; in steps of several
        // megabytes, as a request per small write (a copy's) costs more
        // than it saves.
        constexpr std::size_t kWritebackStep = std::size_t{8} << 20;
        const std::size_t before = size_;
        size_ += static_cast<std::size_t>(written);
        if (before / kWritebackStep != size_ / kWritebackStep) {
            const std::size_t from = before / kWritebackStep * kWritebackStep;
            linux_calls::start_writeback(descriptor_of(file_), from, size_ - from);
        }
    }
}

void TemporaryFile::close() {
    const int fd = descriptor_of(file_);
    file_ = NO_NATIVE_FILE;
    if (::close(fd) != 0) {
        fail("cannot write", last_os_error());
    }
}

void TemporaryFile::finish(std::optional<unsigned> mode, std::optional<FileOwner> owner) {
    // Owner first: a change of owner clears the set-id bits that the mode may
    // then give back. Where the process may not give the file away, the group
    // may still be one of its own; failing both, the file stays the saver's.
    if (owner && ::fchown(descriptor_of(file_), static_cast<uid_t>(owner->user),
                          static_cast<gid_t>(owner->group)) != 0) {
        (void)::fchown(descriptor_of(file_), static_cast<uid_t>(-1),
                       static_cast<gid_t>(owner->group));
    }
    if (mode && ::fchmod(descriptor_of(file_), static_cast<mode_t>(*mode)) != 0) {
        fail("cannot write", last_os_error());
    }
    if (!flush_to_disk(descriptor_of(file_))) {
        fail("cannot write", last_os_error());
    }
    close();
}

void TemporaryFile::move_over(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        fail("cannot replace", last_os_error());
    }
    moved_ = true;
}

bool TemporaryFile::move_to_new_name(const fs::path& target) {
    if (linux_calls::rename_without_replacing(path_.c_str(), target.c_str()) == 0) {
        moved_ = true;
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        fail("cannot write", last_os_error());
    }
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
}

}  // namespace mde
