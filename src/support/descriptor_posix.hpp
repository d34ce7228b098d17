// A POSIX file descriptor that is closed when it goes.
#pragma once

#include <unistd.h>

#include "support/native_file.hpp"

namespace mde {

// NativeFile as a POSIX file descriptor.
inline int descriptor_of(NativeFile file) {
    return static_cast<int>(file);
}

inline NativeFile native_file(int fd) {
    return static_cast<NativeFile>(fd);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failure to close is seen: false then, with errno.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

}  // namespace mde
