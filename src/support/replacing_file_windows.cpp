#include <algorithm>
#include <system_error>

#include "support/native_file_windows.hpp"
#include "support/os_error.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

}  // namespace

void inspect_existing(ReplacingFile::Target& target) {
    std::error_code error;
    const fs::file_status status = fs::status(target.path, error);
    if (fs::is_directory(status)) {
        fail_to_write(target.path, std::make_error_code(std::errc::is_a_directory));
    }
    if (!fs::exists(status)) {
        return;
    }
    if (!fs::is_regular_file(status)) {
        fail_to_write(target.path, "not a regular file");
    }
    // The number of names; a file that cannot be asked counts as one name,
    // and the replace then finds out what else is wrong with it.
    target.links = 1;
    const Handle file(CreateFileW(target.path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file.valid() && GetFileInformationByHandle(file.get(), &information)) {
        target.links = std::max<unsigned>(1, information.nNumberOfLinks);
    }
}

// A file with the read-only attribute is refused by name; ReplaceFileW and
// the write in place refuse what else may not be written.
void require_writable(const ReplacingFile::Target& target) {
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        refuse_read_only(target.path);
    }
}

bool is_permission_error(const std::error_code& error) {
    return error.category() == std::system_category() && error.value() == ERROR_ACCESS_DENIED;
}

InPlaceFile::InPlaceFile(const fs::path& path)
    : path_(path),
      file_(native_file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (file_ == NO_NATIVE_FILE) {
        fail_to_write(path_, last_os_error());
    }
}

InPlaceFile::~InPlaceFile() {
    CloseHandle(handle_of(file_));
}

void InPlaceFile::reserve(std::uint64_t size) {
    // Only ever more room than the file has: a smaller allocation would cut it.
    LARGE_INTEGER current{};
    if (!GetFileSizeEx(handle_of(file_), &current) ||
        size <= static_cast<std::uint64_t>(current.QuadPart)) {
        return;
    }
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFileInformationByHandle(handle_of(file_), FileAllocationInfo, &room, sizeof room) &&
        GetLastError() == ERROR_DISK_FULL) {
        fail_to_write(path_, last_os_error());
    }
}

void InPlaceFile::write_at(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        place.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle_of(file_), bytes.data(), size, &written, &place)) {
            fail_to_write(path_, last_os_error());
        }
        bytes.remove_prefix(written);
        offset += written;
    }
}

void InPlaceFile::cut(std::uint64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(handle_of(file_), end, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handle_of(file_))) {
        fail_to_write(path_, last_os_error());
    }
}

void InPlaceFile::flush() {
    if (!FlushFileBuffers(handle_of(file_))) {
        fail_to_write(path_, last_os_error());
    }
}

// ReplaceFileW keeps the old file's attributes and security itself.
void copy_extended_attributes(const fs::path&, const fs::path&) {}

// The replace itself asks Windows to write through.
void sync_directory(const fs::path&) noexcept {}

}  // namespace mde
