// A POSIX system other than Linux: none of these calls is there.
#include <cerrno>

#include "support/linux_calls.hpp"

namespace mde::linux_calls {

namespace {

// Sets errno and returns -1, the failure form the callers test for.
int absent(int error) {
    errno = error;
    return -1;
}

}  // namespace

int reserve_room(int, std::uint64_t) {
    // EOPNOTSUPP tells callers that reserving room is not supported here.
    return absent(EOPNOTSUPP);
}

void start_writeback(int, std::uint64_t, std::uint64_t) {}

int rename_without_replacing(const char*, const char*) {
    return absent(ENOSYS);
}

// False sends the copy on to copied_in_kernel.
bool clone_file(int, int) {
    return false;
}

ssize_t copy_range(int, int, std::size_t) {
    // ENOSYS on the first call counts as unsupported, so the copy falls back to reading through
    // memory.
    return absent(ENOSYS);
}

std::string pid_namespace() {
    return "";
}

ssize_t list_attributes(const char*, char*, std::size_t) {
    return absent(ENOTSUP);
}

ssize_t get_attribute(const char*, const char*, void*, std::size_t) {
    return absent(ENOTSUP);
}

int set_attribute(const char*, const char*, const void*, std::size_t) {
    return absent(ENOTSUP);
}

}  // namespace mde::linux_calls
