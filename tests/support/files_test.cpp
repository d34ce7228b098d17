/*
 * Checks the file helpers `path_exists`, `read_file` and `open_for_appending`. Failures throw
 * runtime_error with "cannot <action>: <path>: <reason>", and a failed open also carries the OS
 * error code. On POSIX, FIFOs, devices, sockets, links to them and symbolic-link loops are
 * checked. Cases that could block run through `in_child_with_watchdog`, so a hanging open cannot
 * stall the whole suite.
 */
#include "support/files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/os_error.hpp"
#include "support/watchdog.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using mde::testing::write_file;

class FilesTest : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir;
};

// Turns a thrown runtime_error into its message, and success into "no error", so each test
// compares one string. Other exception types pass through.
std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(FilesTest, PathExistsForAnythingThatIsThere) {
    write_file("file.json", "{}");
    fs::create_directory("dir");
    // An empty path, a path through a regular file and a name with an embedded NUL all count as
    // missing, not as errors. The NUL name must not be cut down to "file.json", which exists.
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"file.json", true},         {"dir", true},           {"missing.json", false}, {"", false},
        {"file.json/inside", false}, {"file.json\0"s, false}, {"曲.json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::path_exists(c.path), c.exists) << c.path;
    }
}

#ifndef _WIN32
// Windows gives symbolic links to administrators only.
TEST_F(FilesTest, PathExistsFollowsLinks) {
    write_file("file.json", "{}");
    fs::create_symlink("file.json", "link");
    fs::create_symlink("missing.json", "dangling");
    EXPECT_TRUE(mde::path_exists("link"));
    EXPECT_FALSE(mde::path_exists("dangling"));
}

TEST_F(FilesTest, PathThatCannotBeCheckedIsReportedNotCalledMissing) {
    // A link to itself cannot be resolved. That must be thrown as an error, not reported as a
    // missing path.
    fs::create_symlink("loop", "loop");
    EXPECT_EQ(error_of([] { mde::path_exists("loop"); }),
              "cannot check: loop: Too many levels of symbolic links");
    // A single 300-character name is longer than common file systems allow, and that too must
    // throw.
    EXPECT_THROW(mde::path_exists(std::string(300, 'x')), std::runtime_error);
}
#endif

TEST_F(FilesTest, ReadsEveryByteOfAFile) {
    // A NUL, CR LF, a 0xff byte and 200000 more bytes: the read must neither stop early nor change
    // line ends.
    const std::string bytes = "曲\0\r\n\xff"s + std::string(200000, 'x');
    write_file("data.bin", bytes);
    EXPECT_EQ(mde::read_file("data.bin"), bytes);
    write_file("empty", "");
    EXPECT_EQ(mde::read_file("empty"), "");
}

TEST_F(FilesTest, FailuresNameThePathAndTheOsReason) {
    fs::create_directory("dir");
    EXPECT_EQ(error_of([] { mde::read_file("missing.json"); }),
              "cannot open: missing.json: No such file or directory");
    EXPECT_EQ(error_of([] { mde::read_file("dir"); }), "cannot open: dir: Is a directory");
    // Appending to a directory fails at the open with the same message form as reading.
    EXPECT_EQ(error_of([] { mde::open_for_appending("dir"); }), "cannot open: dir: Is a directory");
}

// The dialog says what happened by the error's number, which the failure carries.
TEST_F(FilesTest, AFailedOpenCarriesTheOsError) {
    try {
        mde::read_file("missing.json");
        ADD_FAILURE() << "opened";
    } catch (const mde::FileError& error) {
        // The number's kind tells errno values apart from Windows codes. A missing file is ENOENT
        // on POSIX and code 2 on Windows.
        const std::optional<mde::OsErrorNumber> number = mde::os_error_number(error.code());
        ASSERT_TRUE(number.has_value());
        const bool missing =
            *number == mde::OsErrorNumber{mde::OsErrorNumber::Kind::errno_value, ENOENT} ||
            *number == mde::OsErrorNumber{mde::OsErrorNumber::Kind::windows_code, 2};
        EXPECT_TRUE(missing) << number->value;
    }
}

TEST_F(FilesTest, AppendingKeepsWhatWasThere) {
    write_file("app.log", "one\n");
    {
        // The scopes end each FilePtr before the reads below check what was written.
        mde::FilePtr file = mde::open_for_appending("app.log");
        std::fputs("two\n", file.get());
    }
    {
        // A file that is not there yet is created.
        mde::FilePtr file = mde::open_for_appending("new.log");
        std::fputs("first\n", file.get());
    }
    EXPECT_EQ(mde::read_file("app.log"), "one\ntwo\n");
    EXPECT_EQ(mde::read_file("new.log"), "first\n");
}

#ifndef _WIN32
// A FIFO waits for its other end and a device never ends: opening either must
// neither block nor read, whichever way the path leads there.
TEST_F(FilesTest, OnlyRegularFilesAreReadOrAppendedTo) {
    // A FIFO with no reader: reading is refused by its type. Opening it for appending fails with
    // "No such device or address", which shows that the open did not wait for a reader.
    ASSERT_EQ(::mkfifo("fifo", 0666), 0);
    fs::create_symlink("fifo", "link_to_fifo");
    fs::create_symlink("/dev/zero", "link_to_zero");
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // "socket" is a relative name, so the socket file appears in the current work directory.
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string path;
        std::string reading;
        std::string appending;
    } cases[] = {
        {"fifo", "cannot open: fifo: not a regular file",
         "cannot open: fifo: No such device or address"},
        {"link_to_fifo", "cannot open: link_to_fifo: not a regular file",
         "cannot open: link_to_fifo: No such device or address"},
        {"link_to_zero", "cannot open: link_to_zero: not a regular file",
         "cannot open: link_to_zero: not a regular file"},
        {"socket", "cannot open: socket: No such device or address",
         "cannot open: socket: No such device or address"},
    };
    for (const auto& c : cases) {
        // The watchdog runs the call in a child process, so an open that blocks cannot hang the
        // test run.
        EXPECT_EQ(mde::testing::in_child_with_watchdog(
                      [&] { return error_of([&] { mde::read_file(c.path); }); }),
                  c.reading)
            << c.path;
        EXPECT_EQ(mde::testing::in_child_with_watchdog(
                      [&] { return error_of([&] { mde::open_for_appending(c.path); }); }),
                  c.appending)
            << c.path;
    }
    ::close(socket_fd);
}

// With a reader at its other end, a FIFO opens for appending without waiting,
// and is refused all the same.
TEST_F(FilesTest, AFifoWithAReaderIsRefusedForAppending) {
    ASSERT_EQ(::mkfifo("fifo", 0666), 0);
    // A non-blocking reader, so this open returns at once.
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Now that the open itself succeeds, only the check of the file's type can refuse it.
    EXPECT_EQ(mde::testing::in_child_with_watchdog(
                  [] { return error_of([] { mde::open_for_appending("fifo"); }); }),
              "cannot open: fifo: not a regular file");
    ::close(reader);
}
#endif

}  // namespace
