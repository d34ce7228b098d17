/*
 * Checks that mde::error_text turns OS error codes into readable text and that mde::last_os_error
 * reports the most recent failure. Generic std::errc codes must read as the standard library words
 * them. On Windows, every system code from 1 to 15999 must come out as non-empty, single-line
 * UTF-8 under any ANSI code page. Elsewhere, the last error is taken from errno.
 */
#include "support/os_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "support/utf8.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(OsErrorTest, GenericErrorsReadAsTheLibrarySaysThem) {
    EXPECT_EQ(mde::error_text(std::make_error_code(std::errc::no_such_file_or_directory)),
              "No such file or directory");
}

#ifdef _WIN32

// Under code page 932 the library's own text for these comes in Shift_JIS
// with a CR LF behind it.
TEST(OsErrorTest, WindowsErrorsAreOneLineOfUtf8InAnyCodePage) {
    // A code that has no message must still give some text, because the test fails on empty text
    // as well as on any CR or LF left in it.
    for (int code = 1; code < 16000; ++code) {
        const std::string text = mde::error_text(std::error_code(code, std::system_category()));
        ASSERT_TRUE(mde::is_utf8(text)) << code << " under code page " << GetACP();
        ASSERT_FALSE(text.empty()) << code;
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
    }
}

TEST(OsErrorTest, TheLastFailedCallIsTheOnesError) {
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(mde::last_os_error(), std::error_code(ERROR_ACCESS_DENIED, std::system_category()));
    // The exact Japanese wording can only be expected when the process runs under code page 932,
    // so other code pages check only the error code above.
    if (GetACP() == 932) {
        EXPECT_EQ(mde::error_text(mde::last_os_error()), "アクセスが拒否されました。");
    }
}

#else

TEST(OsErrorTest, TheLastFailedCallIsTheOnesError) {
    // Setting errno directly stands in for a failed call, so nothing may run between this line and
    // last_os_error that could change errno.
    errno = EACCES;
    EXPECT_EQ(mde::error_text(mde::last_os_error()), "Permission denied");
}

#endif

}  // namespace
