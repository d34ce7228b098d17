#include <algorithm>
#include <system_error>

#include "support/os_error.hpp"
#include "support/replacing_file_native.hpp"
#include "support/windows_api.hpp"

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
        fail_to_write(target.path, error_text(std::make_error_code(std::errc::is_a_directory)));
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

// ReplaceFileW refuses a read-only file itself, and the write in place
// refuses it when it opens the file.
void require_writable(const ReplacingFile::Target&) {}

bool is_permission_error(const std::error_code& error) {
    return error.category() == std::system_category() && error.value() == ERROR_ACCESS_DENIED;
}

void write_in_place(const ReplacingFile::Target& target, std::string_view content) {
    // Windows refuses to open a read-only file for writing; an emulator that
    // runs as an administrator may not, so the attribute is asked first.
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        fail_to_write(target.path,
                      error_text(std::error_code(ERROR_ACCESS_DENIED, std::system_category())));
    }
    const Handle file(CreateFileW(target.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
    while (!content.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), content.data(), size, &written, nullptr)) {
            fail_to_write(target.path, error_text(last_os_error()));
        }
        content.remove_prefix(written);
    }
    if (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get())) {
        fail_to_write(target.path, error_text(last_os_error()));
    }
}

// The replace itself asks Windows to write through.
void sync_directory(const fs::path&) noexcept {}

}  // namespace mde
