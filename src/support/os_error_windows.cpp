/*
 * Turns Windows error codes into UTF-8 system messages and reports GetLastError() as an error_code
 * of the system category. system_message() sends system-category codes to FormatMessageW and any
 * other category to the standard message. os_error_number() tells errno values from Windows codes
 * by their category.
 */
#include "support/os_error.hpp"
#include "support/windows_api.hpp"

namespace mde {

namespace {

// Asks first for the UTF-8 size with a null buffer, then converts into a string of exactly that
// size. The length is passed explicitly, so no terminating NUL is added, and a failed or empty
// conversion gives an empty string.
std::string utf8_from_wide(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    }
    return utf8;
}

std::string windows_message(int code) {
    wchar_t* buffer = nullptr;
    // Language 0 lets the system choose the message's language; with ALLOCATE_BUFFER,
    // FormatMessageW allocates the buffer itself.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // With no message for the code, the text becomes "Windows error " followed by the number.
    if (length == 0 || buffer == nullptr) {
        return "Windows error " + std::to_string(code);
    }
    std::string text = utf8_from_wide(buffer, static_cast<int>(length));
    // The buffer came from FormatMessageW's own allocation and is released with LocalFree once it
    // has been converted.
    LocalFree(buffer);
    return text;
}

}  // namespace

std::string system_message(const std::error_code& error) {
    if (error.category() == std::system_category()) {
        return windows_message(error.value());
    }
    return error.message();
}

std::error_code last_os_error() {
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::optional<OsErrorNumber> os_error_number(const std::error_code& error) {
    if (error.category() == std::generic_category()) {
        return OsErrorNumber{OsErrorNumber::Kind::errno_value, error.value()};
    }
    if (error.category() == std::system_category()) {
        return OsErrorNumber{OsErrorNumber::Kind::windows_code, error.value()};
    }
    return std::nullopt;
}

}  // namespace mde
