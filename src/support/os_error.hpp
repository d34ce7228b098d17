// The operating system's own words for an error, as UTF-8 on one line.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace mde {

// Windows' messages come in the user's language: they are fetched as UTF-16
// and turned into UTF-8, as the ANSI code page (932 in Japan) would give
// bytes that are no UTF-8. Trailing line ends and blanks are trimmed.
std::string error_text(const std::error_code& error);

// The error of the last failed call: GetLastError() on Windows, errno elsewhere.
std::error_code last_os_error();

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

}  // namespace mde
