// Flushing a file's data to the drive on POSIX systems.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace mde {

// macOS's fsync leaves the data in the drive's cache; F_FULLFSYNC empties it,
// where the system has it and the file system takes it. Returns whether the
// data reached the drive.
inline bool flush_to_disk(int fd) {
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0) {
        return true;
    }
#endif
    return ::fsync(fd) == 0;
}

}  // namespace mde
