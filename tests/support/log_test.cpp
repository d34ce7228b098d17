/*
 * Checks `mde::log`, which appends a time-stamped line to app.log in the current directory. Before
 * appending, it counts the lines already there. From 1000 up, it renames the log to the first free
 * app_N.log, with N counting from 2, and starts a new one. A directory or FIFO in app.log's place,
 * or a failed rename, loses the message quietly without blocking. The per-case parameters cover
 * which bytes end a line and which names count as taken.
 */
#include "support/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/watchdog.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using mde::testing::LOG_STAMP_PATTERN;
using mde::testing::NATIVE_LINE_END;
using mde::testing::read_file;
using mde::testing::write_file;

// `count` numbered lines, long enough that 1000 of them span several reads.
std::string numbered_lines(int count, const std::string& end = "\n") {
    // Each line is about 110 bytes, so 1000 lines come to about 110 KB.
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "2024-01-01 00:00:00 [INFO] line " + std::to_string(i) + std::string(80, '.') + end;
    }
    return text;
}

// Matches a whole file made of log lines with these messages.
bool holds_log_lines(const std::string& text, const std::vector<std::string>& messages) {
    // Brackets in a message are escaped so the regex treats them literally. Each message must
    // follow a stamp and end with the platform's line end.
    std::string pattern;
    for (const std::string& message : messages) {
        pattern += LOG_STAMP_PATTERN +
                   std::regex_replace(message, std::regex(R"([\[\]])"), R"(\$&)") + NATIVE_LINE_END;
    }
    // `regex_match` must cover the whole text, so nothing may appear before, between or after the
    // lines.
    return std::regex_match(text, std::regex(pattern));
}

std::set<std::string> names_in_work_dir() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class LogTest : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir_;
};

TEST_F(LogTest, CreatesTheLogWithTimeStampBlankAndMessage) {
    mde::log("[INFO] App started");
    EXPECT_TRUE(holds_log_lines(read_file("app.log"), {"[INFO] App started"}));
}

TEST_F(LogTest, AppendsBehindWhatIsThere) {
    write_file("app.log", "earlier\n");
    mde::log("[STATUS] 保存しました");
    const std::string text = read_file("app.log");
    // Starts with the old content, untouched.
    ASSERT_EQ(text.rfind("earlier\n", 0), 0u);
    EXPECT_TRUE(holds_log_lines(text.substr(8), {"[STATUS] 保存しました"}));
}

// Only a bare LF takes the native form; a CR LF or a lone CR stays as it is,
// and still ends a line for the rotation.
TEST_F(LogTest, WritesTheMessageUnchangedButForItsLineFeeds) {
    mde::log("[ERROR] save failed: a\nb\r\nc\rd");
    // Only the bare LF after "a" becomes the native line end; the CR LF and the lone CR are
    // written as they are.
    const std::string end = NATIVE_LINE_END;
    EXPECT_TRUE(
        std::regex_match(read_file("app.log"),
                         std::regex(LOG_STAMP_PATTERN + std::string(R"(\[ERROR\] save failed: a)") +
                                    end + "b\r\nc\rd" + end)));
}

struct RotationCase {
    const char* name;
    std::string log_before;
    std::vector<std::string> files_before;  // other files named like rotated logs
    std::vector<std::string> dirs_before;
    const char* rotated_to;  // nullptr: no rotation
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RotationCase& c, std::ostream* out) {
    *out << c.name;
}

// Rotation happens when the lines already there reach 1000. An unended last line counts, so 999
// lines plus "last" make 1000 and rotate, while 998 plus "last" stay. CR, LF and CR LF each end
// one line. Bytes that do not decode form no line, but a line end among them still counts. Names
// are tried from app_2.log up, and any existing entry, even a directory, counts as taken.
const RotationCase ROTATION_CASES[] = {
    {"Lines999StayPut", numbered_lines(999), {}, {}, nullptr},
    {"Lines1000MoveToApp2", numbered_lines(1000), {}, {}, "app_2.log"},
    {"EmptyLogStaysPut", "", {}, {}, nullptr},
    {"CrLfLines999StayPut", numbered_lines(999, "\r\n"), {}, {}, nullptr},
    {"CrLfLines1000Move", numbered_lines(1000, "\r\n"), {}, {}, "app_2.log"},
    {"CrEndsALine", numbered_lines(1000, "\r"), {}, {}, "app_2.log"},
    {"UnendedLastLineCounts", numbered_lines(999) + "last", {}, {}, "app_2.log"},
    {"UnendedLine999StaysPut", numbered_lines(998) + "last", {}, {}, nullptr},
    {"UnendedMultiByteLineCounts", numbered_lines(999) + "曲", {}, {}, "app_2.log"},
    {"UndecodableTailIsNoLine", numbered_lines(999) + "\xff\xfe\xed\xa0\x80", {}, {}, nullptr},
    {"UndecodableBytesKeepLineEnds", numbered_lines(1000, "\xff\x80\n"), {}, {}, "app_2.log"},
    {"GapIsReused", numbered_lines(1000), {"app_3.log"}, {}, "app_2.log"},
    {"TakenNamesAreSkipped", numbered_lines(1000), {"app_2.log", "app_3.log"}, {}, "app_4.log"},
    {"DirectoryCountsAsTaken", numbered_lines(1000), {}, {"app_2.log"}, "app_3.log"},
};

class LogRotationTest : public LogTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(LogRotationTest, RotatesAtThousandLinesToTheFirstFreeName) {
    const RotationCase& c = GetParam();
    write_file("app.log", c.log_before);
    std::set<std::string> expected_names = {"app.log"};
    for (const std::string& name : c.files_before) {
        write_file(name, "older " + name);
        expected_names.insert(name);
    }
    for (const std::string& name : c.dirs_before) {
        fs::create_directory(name);
        expected_names.insert(name);
    }

    // One call both rotates and writes, so the new line must land in the fresh app.log.
    mde::log("[INFO] next");

    if (c.rotated_to != nullptr) {
        expected_names.insert(c.rotated_to);
        // The old log is renamed byte for byte.
        EXPECT_EQ(read_file(c.rotated_to), c.log_before);
        EXPECT_TRUE(holds_log_lines(read_file("app.log"), {"[INFO] next"}));
    } else {
        const std::string text = read_file("app.log");
        ASSERT_EQ(text.rfind(c.log_before, 0), 0u);
        // No rotation: the new line is appended directly after the old content.
        EXPECT_TRUE(holds_log_lines(text.substr(c.log_before.size()), {"[INFO] next"}));
    }
    // Exactly one new name appears, and only on rotation.
    EXPECT_EQ(names_in_work_dir(), expected_names);
    for (const std::string& name : c.files_before) {
        EXPECT_EQ(read_file(name), "older " + name);
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, LogRotationTest, ::testing::ValuesIn(ROTATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// 998 lines plus a two-line message make 1000, but the count is taken before writing. So the first
// call does not rotate, and the next call does.
TEST_F(LogTest, AMessageWithALineBreakCountsAsTwoLines) {
    write_file("app.log", numbered_lines(998));
    mde::log("[WARN] first\nsecond");
    ASSERT_EQ(names_in_work_dir(), std::set<std::string>{"app.log"});

    mde::log("[INFO] next");
    const std::string rotated = read_file("app_2.log");
    // 998 + 2 = 1000 LFs in the rotated file, whichever line end the platform writes.
    EXPECT_EQ(std::count(rotated.begin(), rotated.end(), '\n'), 1000);
    EXPECT_TRUE(holds_log_lines(read_file("app.log"), {"[INFO] next"}));
}

TEST_F(LogTest, ADirectoryNamedAppLogLosesTheMessageQuietly) {
    fs::create_directory("app.log");
    mde::log("[INFO] lost");
    // Nothing is created inside the directory, and no rotation takes place.
    EXPECT_TRUE(fs::is_empty("app.log"));
    EXPECT_EQ(names_in_work_dir(), std::set<std::string>{"app.log"});
}

#ifndef _WIN32
// A FIFO named app.log, with or without a reader at its other end, must
// neither block the caller nor receive the line.
TEST_F(LogTest, AFifoNamedAppLogLosesTheMessageWithoutBlocking) {
    ASSERT_EQ(::mkfifo("app.log", 0666), 0);
    for (const bool with_reader : {false, true}) {
        // A non-blocking reader, so the test itself does not wait on the FIFO.
        const int reader = with_reader ? ::open("app.log", O_RDONLY | O_NONBLOCK) : -1;
        EXPECT_EQ(mde::testing::in_child_with_watchdog([] {
                      mde::log("[INFO] lost");
                      return std::string("returned");
                  }),
                  "returned")
            << (with_reader ? "with a reader" : "without a reader");
        if (reader >= 0) {
            char byte = 0;
            // Reading nothing, or failing because no data is waiting, shows that no line reached
            // the FIFO.
            EXPECT_LE(::read(reader, &byte, 1), 0);
            ::close(reader);
        }
    }
    // The FIFO is neither removed nor replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo("app.log"));
}

TEST_F(LogTest, AnUnreadableLogIsNotRotatedButStillAppended) {
    const std::string full = numbered_lines(1000);
    write_file("app.log", full);
    // Write-only: the log can be appended to but not read, so its lines cannot be counted.
    fs::permissions("app.log",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    {
        mde::testing::PermissionsEnforced enforced;
        if (!enforced.active()) {
            GTEST_SKIP() << "cannot give up root's permission override";
        }
        mde::log("[INFO] next");
    }
    const std::string text = read_file("app.log");
    ASSERT_EQ(text.rfind(full, 0), 0u);
    EXPECT_TRUE(holds_log_lines(text.substr(full.size()), {"[INFO] next"}));
    // With the count unknown, no rotation happens, though the log holds 1000 lines.
    EXPECT_EQ(names_in_work_dir(), std::set<std::string>{"app.log"});
}

TEST_F(LogTest, AFailingRotationLosesTheMessageUntilItSucceeds) {
    const std::string full = numbered_lines(1000);
    write_file("app.log", full);
    // The log itself stays writable: only the rename is refused.
    fs::permissions("app.log", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                  fs::perms::others_exec));
    // Without write permission on the directory, the rename and the creation of any new file both
    // fail.
    fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        mde::testing::PermissionsEnforced enforced;
        if (!enforced.active()) {
            GTEST_SKIP() << "cannot give up root's permission override";
        }
        mde::log("[INFO] lost");
        mde::log("[INFO] lost as well");
    }
    // Both messages are lost, not appended to the full log, and it stays as it was.
    EXPECT_EQ(read_file("app.log"), full);
    EXPECT_EQ(names_in_work_dir(), std::set<std::string>{"app.log"});

    // With write permission back, the next call rotates. The lost messages never reappear.
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
    mde::log("[INFO] next");
    EXPECT_EQ(read_file("app_2.log"), full);
    EXPECT_TRUE(holds_log_lines(read_file("app.log"), {"[INFO] next"}));
}
#endif

}  // namespace
