#include <stdexcept>
#include <system_error>

#include "support/file_copy_native.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/windows_api.hpp"

namespace mde {

namespace {

[[noreturn]] void fail(const std::filesystem::path& reported, std::error_code error) {
    throw_file_error("cannot write", reported, error);
}

}  // namespace

void copy_file_contents(std::FILE*, const std::filesystem::path& from,
                        const std::filesystem::path& to, const std::string& reported_to) {
    const std::filesystem::path reported = path_from_utf8(reported_to);
    // Windows' own copy replaces the empty file; it takes the source's
    // attributes along, among them "read-only", which the caller sets as
    // it wants once the bytes are on disk.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE) ||
        !SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        fail(reported, last_os_error());
    }
    HANDLE copy = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE) {
        fail(reported, last_os_error());
    }
    const bool flushed = FlushFileBuffers(copy) != 0;
    const std::error_code flush_error = flushed ? std::error_code() : last_os_error();
    const bool closed = CloseHandle(copy) != 0;
    if (!flushed || !closed) {
        fail(reported, flushed ? last_os_error() : flush_error);
    }
}

}  // namespace mde
