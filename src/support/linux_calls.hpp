// The calls Linux adds to POSIX that the file code uses where it can. On any
// other POSIX system each answers as a system without it would
// (linux_calls_other_posix.cpp), so the *_posix.cpp files hold no #ifdef.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace mde::linux_calls {

// Takes room on disk for the first `size` bytes, keeping the file's size
// (fallocate): 0, or -1 with errno (EOPNOTSUPP where there is no such call).
int reserve_room(int fd, std::uint64_t size);

// Starts writing these bytes to disk without waiting (sync_file_range);
// nothing where there is no such call.
void start_writeback(int fd, std::uint64_t from, std::uint64_t length);

// Renames `from` to `to` unless something has that name (renameat2 with
// RENAME_NOREPLACE): 0, or -1 with errno (EEXIST: the name is taken; ENOSYS
// where there is no such call).
int rename_without_replacing(const char* from, const char* to);

// Makes `to` share the blocks of `from` (the FICLONE ioctl): whether it did.
bool clone_file(int from, int to);

// Copies up to `size` bytes inside the kernel (copy_file_range): the bytes
// copied, or -1 with errno (ENOSYS where there is no such call).
ssize_t copy_range(int from, int to, std::size_t size);

// The number of this process's PID namespace; "" where there is none.
std::string pid_namespace();

// The extended attributes (listxattr, getxattr, setxattr): as those calls
// answer, or -1 with errno ENOTSUP where there are none.
ssize_t list_attributes(const char* path, char* list, std::size_t size);
ssize_t get_attribute(const char* path, const char* name, void* value, std::size_t size);
int set_attribute(const char* path, const char* name, const void* value, std::size_t size);

}  // namespace mde::linux_calls
