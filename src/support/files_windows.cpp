#include <io.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/open_regular.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/windows_api.hpp"

namespace mde {

FilePtr open_regular(const std::string& utf8_path, const char* mode) {
    const std::filesystem::path path = path_from_utf8(utf8_path);
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    errno = 0;
    _doserrno = 0;
    FilePtr file(_wfopen(path.c_str(), wide_mode.c_str()));
    if (!file) {
        const int error = errno != 0 ? errno : EIO;
        // Windows answers "permission denied" for a folder.
        std::error_code ignored;
        if (error == EACCES && std::filesystem::is_directory(path, ignored)) {
            throw_file_error("cannot open", path, EISDIR);
        }
        // The text is the C library's; the error carried is the system's own,
        // which tells a file in use by another program from one that may not
        // be read, where errno says EACCES for both.
        const std::error_code library_error(error, std::generic_category());
        const unsigned long system_error = _doserrno;
        throw FileError("cannot open: " + path_to_utf8(path) + ": " + error_text(library_error),
                        system_error != 0 ? std::error_code(static_cast<int>(system_error),
                                                            std::system_category())
                                          : library_error);
    }
    // Devices and pipes ("CON", "\\.\pipe\...") are not files to read or append to.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        throw_not_regular(utf8_path);
    }
    return file;
}

// A copy's owner is its maker's; the folder's inherited access list decides.
void take_owner_of(const std::string&, const std::string&) noexcept {}

}  // namespace mde
