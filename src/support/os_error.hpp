// The operating system's own words for an error, as UTF-8 on one line.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace mde {

// Windows' messages come in the user's language: they are fetched as UTF-16
// and turned into UTF-8, as the ANSI code page (932 in Japan) would give
// bytes that are no UTF-8. Trailing line ends and blanks are trimmed.
std::string error_text(const std::error_code& error);

// The error of the last failed call: GetLastError() on Windows, errno elsewhere.
std::error_code last_os_error();

// An error by the number the OS gave it: an errno value (any system's C
// library), or a Windows error code (GetLastError()).
struct OsErrorNumber {
    enum class Kind { errno_value, windows_code };
    Kind kind;
    int value;

    friend bool operator==(const OsErrorNumber&, const OsErrorNumber&) = default;
};

// The number behind an error of the generic category (errno) or of this
// system's own category; nothing for any other category.
std::optional<OsErrorNumber> os_error_number(const std::error_code& error);

// A failure of a file operation: the readable text, and the OS's error for
// code that decides by it.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& what, std::error_code code)
        : std::runtime_error(what), code_(code) {}
    const std::error_code& code() const noexcept { return code_; }

  private:
    std::error_code code_;
};

// Throws FileError "<what>: <path>: <OS message>".
[[noreturn]] void throw_file_error(std::string_view what, const std::filesystem::path& path,
                                   const std::error_code& error);
// The same for an errno value.
[[noreturn]] void throw_file_error(std::string_view what, const std::filesystem::path& path,
                                   int error_number);

// The OS's message for the error as it gives it (os_error_posix.cpp,
// os_error_windows.cpp); error_text() trims it.
std::string system_message(const std::error_code& error);

}  // namespace mde
