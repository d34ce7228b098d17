#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "support/descriptor_posix.hpp"
#include "support/file_copy_native.hpp"
#include "support/flush_to_disk_posix.hpp"
#include "support/linux_calls.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

// Errors that say only that this way of copying is not to be had here: the
// file system, the kernel or the pair of files does not support it.
bool unsupported(int error) {
    return error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV || error == EINVAL ||
           error == ENOSYS || error == ENOTTY || error == EBADF || error == EPERM;
}

// The file systems that share blocks (Btrfs, XFS, OCFS2, bcachefs) make the
// copy at once: it takes no room until either file changes.
bool cloned(int from, int to) {
    return linux_calls::clone_file(from, to);
}

// The copy made inside the kernel. False, with nothing written, when the
// system cannot do it for these files. The call reports one error for both
// files: one that is not about support is the copy's (no room, a failing
// drive), as the source was opened and checked already.
bool copied_in_kernel(int from, int to, const std::filesystem::path& reported) {
    constexpr std::size_t kStep = std::size_t{1} << 30;
    bool first = true;
    while (true) {
        const ssize_t copied = linux_calls::copy_range(from, to, kStep);
        if (copied == 0) {
            return true;
        }
        if (copied > 0) {
            first = false;
        } else if (errno != EINTR) {
            if (first && unsupported(errno)) {
                return false;
            }
            throw_file_error("cannot write", reported, errno);
        }
    }
}

// Through this program's memory, where the system has no copy of its own.
void copied_by_reading(int from, int to, const std::filesystem::path& from_path,
                       const std::filesystem::path& reported) {
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw_file_error("cannot read", from_path, errno);
        }
        if (got == 0) {
            return;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                throw_file_error("cannot write", reported, errno);
            }
            done += put;
        }
    }
}

}  // namespace

void copy_file_contents(std::FILE* source, const std::filesystem::path& from,
                        const std::filesystem::path& to, const std::string& reported_to) {
    const std::filesystem::path reported = path_from_utf8(reported_to);
    const int from_fd = ::fileno(source);
    Descriptor copy(::open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (copy.get() < 0) {
        throw_file_error("cannot write", reported, errno);
    }
    if (!cloned(from_fd, copy.get()) && !copied_in_kernel(from_fd, copy.get(), reported)) {
        copied_by_reading(from_fd, copy.get(), from, reported);
    }
    if (!flush_to_disk(copy.get()) || !copy.close()) {
        throw_file_error("cannot write", reported, errno);
    }
}

}  // namespace mde
