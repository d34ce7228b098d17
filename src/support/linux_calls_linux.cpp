/*
 * Thin wrappers over Linux system calls, each passing back the call's own result, with errno as
 * the call left it.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "support/linux_calls.hpp"

namespace mde::linux_calls {

int reserve_room(int fd, std::uint64_t size) {
    // FALLOC_FL_KEEP_SIZE allocates blocks from offset 0 while the file's reported size stays as
    // it was.
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

// SYNC_FILE_RANGE_WRITE only starts the writeback; the result is dropped.
void start_writeback(int fd, std::uint64_t from, std::uint64_t length) {
    ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
}

int rename_without_replacing(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

bool clone_file(int from, int to) {
    // The ioctl goes to the destination, with the source's descriptor as its argument.
    return ::ioctl(to, FICLONE, from) == 0;
}

ssize_t copy_range(int from, int to, std::size_t size) {
    // Null offsets make both files use and advance their own positions, so repeated calls continue
    // where the last stopped.
    return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

std::string pid_namespace() {
    struct stat namespace_link {};
    // The inode number of this link tells one PID namespace from another.
    if (::stat("/proc/self/ns/pid", &namespace_link) == 0) {
        return std::to_string(namespace_link.st_ino);
    }
    return "";
}

ssize_t list_attributes(const char* path, char* list, std::size_t size) {
    return ::listxattr(path, list, size);
}

ssize_t get_attribute(const char* path, const char* name, void* value, std::size_t size) {
    return ::getxattr(path, name, value, size);
}

int set_attribute(const char* path, const char* name, const void* value, std::size_t size) {
    return ::setxattr(path, name, value, size, 0);
}

}  // namespace mde::linux_calls
