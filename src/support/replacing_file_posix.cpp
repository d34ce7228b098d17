/*
 * Carries out ReplacingFile's POSIX side. It inspects the target with stat, checks writability
 * with faccessat, writes an existing file in place through a descriptor, copies extended
 * attributes to the new file and syncs the directory after the rename. Every failure goes through
 * fail_to_write(), so the caller gets an exception naming the path. InPlaceFile owns its
 * descriptor from construction to destruction.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "support/descriptor_posix.hpp"
#include "support/flush_to_disk_posix.hpp"
#include "support/linux_calls.hpp"
#include "support/log.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

// Wraps a bare errno value as a generic-category error for fail_to_write().
[[noreturn]] void fail_with(const fs::path& target, int error_number) {
    fail_to_write(target, std::error_code(error_number, std::generic_category()));
}

}  // namespace

void inspect_existing(ReplacingFile::Target& target) {
    struct stat old_file {};
    // stat follows links, so a link to a directory or a device is refused like the thing itself.
    // ENOENT alone means a new file, and it leaves mode, owner and links empty.
    if (::stat(target.path.c_str(), &old_file) == 0) {
        if (S_ISDIR(old_file.st_mode)) {
            fail_to_write(target.path, std::make_error_code(std::errc::is_a_directory));
        }
        if (!S_ISREG(old_file.st_mode)) {
            fail_to_write(target.path, "not a regular file");
        }
        // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the type bits:
        // 0100644 gives 0644.
        target.mode = old_file.st_mode & 07777;
        target.owner = FileOwner{static_cast<std::uint32_t>(old_file.st_uid),
                                 static_cast<std::uint32_t>(old_file.st_gid)};
        // More than one link makes the constructor write in place; 0 marks a new file.
        target.links = static_cast<unsigned>(old_file.st_nlink);
    } else if (errno != ENOENT) {
        fail_to_write(target.path, last_os_error());
    }
}

void require_writable(const ReplacingFile::Target& target) {
    // The OS is asked with every rule it has (the permission bits, a
    // read-only mount, an immutable flag), without opening the file, which a
    // program that watches it would take for a write. The administrator passes
    // the permission bits: a file that no one may write is still refused, as
    // its owner meant it.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        // These three errors mean the file itself refuses writing. Any other error is reported in
        // the OS's own words.
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            refuse_read_only(target.path);
        }
        fail_to_write(target.path, last_os_error());
    }
    // faccessat lets root pass the permission bits, so a mode such as 0444 is refused here by
    // hand. 0222 covers the write bits of owner, group and others.
    if (target.mode && (*target.mode & 0222) == 0) {
        refuse_read_only(target.path);
    }
}

bool is_permission_error(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// Opens without O_CREAT or O_TRUNC, so the file must exist and keeps its content until it is
// written. O_NONBLOCK keeps open from waiting on a FIFO put there since inspection, and O_NOCTTY
// keeps a terminal from becoming the controlling one; the fstat check then refuses both.
InPlaceFile::InPlaceFile(const fs::path& path)
    : path_(path),
      file_(native_file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))) {
    if (file_ == NO_NATIVE_FILE) {
        fail_to_write(path_, last_os_error());
    }
    struct stat opened {};
    if (::fstat(descriptor_of(file_), &opened) != 0) {
        // The error is taken before close(), which may change errno.
        const std::error_code error = last_os_error();
        ::close(descriptor_of(file_));
        fail_to_write(path_, error);
    }
    // A constructor that throws runs no destructor, so the descriptor is closed here by hand.
    if (!S_ISREG(opened.st_mode)) {
        ::close(descriptor_of(file_));
        fail_to_write(path_, "not a regular file");
    }
}

InPlaceFile::~InPlaceFile() {
    ::close(descriptor_of(file_));
}

void InPlaceFile::reserve(std::uint64_t size) {
    // Only a lack of room (full disk, quota, size limit) refuses the save. Any other failure, such
    // as a file system that cannot reserve, is passed over.
    if (size > 0 && linux_calls::reserve_room(descriptor_of(file_), size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        fail_to_write(path_, last_os_error());
    }
}

void InPlaceFile::write_at(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        // pwrite writes at the offset without moving the file position, so the head can be written
        // at 0 after the rest.
        const ssize_t written =
            ::pwrite(descriptor_of(file_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            // An interrupted call is retried.
            if (errno == EINTR) {
                continue;
            }
            fail_to_write(path_, last_os_error());
        }
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (written == 0) {
            fail_with(path_, ENOSPC);
        }
        // A partial write advances both the data and the offset: 10 of 16 bytes at offset 0 leaves
        // 6 bytes to write at offset 10.
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

void InPlaceFile::cut(std::uint64_t size) {
    // ftruncate shortens a longer old file, and it zero-fills up to size when the file is shorter.
    if (::ftruncate(descriptor_of(file_), static_cast<off_t>(size)) != 0) {
        fail_to_write(path_, last_os_error());
    }
}

void InPlaceFile::flush() {
    if (!flush_to_disk(descriptor_of(file_))) {
        fail_to_write(path_, last_os_error());
    }
}

void copy_extended_attributes(const fs::path& from, const fs::path& to) {
    // The names, then each value, asked for their size first.
    const auto read_all = [](auto&& call) {
        std::string bytes;
        for (;;) {
            const ssize_t size = call(nullptr, 0);
            // A size of 0 or less (no attributes, an empty value, or a failure) gives an empty
            // string.
            if (size <= 0) {
                return std::string();
            }
            bytes.resize(static_cast<std::size_t>(size));
            const ssize_t got = call(bytes.data(), bytes.size());
            if (got >= 0) {
                // The read may return fewer bytes than the size asked for, so the string shrinks
                // to what came.
                bytes.resize(static_cast<std::size_t>(got));
                return bytes;
            }
            // ERANGE means the list or value grew between the size query and the read, so both
            // steps are repeated.
            if (errno != ERANGE) {
                return std::string();
            }
        }
    };
    const std::string names = read_all([&](char* list, std::size_t size) {
        return linux_calls::list_attributes(from.c_str(), list, size);
    });
    // The names come as one buffer of NUL-terminated strings, such as "user.a\0user.b\0"; each
    // step skips one name and its NUL.
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const std::string value = read_all([&](char* bytes, std::size_t size) {
            return linux_calls::get_attribute(from.c_str(), name, bytes, size);
        });
        // A value that could not be read stays empty and is set as an empty value.
        if (linux_calls::set_attribute(to.c_str(), name, value.data(), value.size()) == 0) {
            continue;
        }
        const std::error_code error = last_os_error();
        // A lost access list fails the save, and the error names the replaced file.
        if (std::string_view(name).starts_with("system.posix_acl_")) {
            // Without it the file would be open to whom its list kept out.
            fail_to_write(from, "cannot keep its access list", error);
        }
        // Any other attribute that cannot be set is only logged, and the save goes on.
        log("[WARN] save did not keep the attribute " + std::string(name) + " of " +
            path_to_utf8(from) + ": " + error_text(error));
    }
}

void sync_directory(const fs::path& directory) noexcept {
    // O_DIRECTORY refuses anything but a directory. fsync on the directory puts the rename's entry
    // on disk, and a failure to open or sync is passed over.
    const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd >= 0) {
        ::fsync(directory_fd);
        ::close(directory_fd);
    }
}

}  // namespace mde
