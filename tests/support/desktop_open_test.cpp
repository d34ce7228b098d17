/*
 * Checks `open_with_desktop`, which returns no value on success and otherwise returns a reason
 * text. On POSIX, a shell script named like the platform's opener is put alone on PATH; it writes
 * each argument it gets on its own line. The tests then check the argument reached it as a single
 * word, the call waited for it, and its exit status and absence each give their own reason. On
 * Windows, only a missing file is checked to give a reason.
 */
#include "support/desktop_open.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/work_dir.hpp"

#if !defined(_WIN32)

namespace {

#ifdef __APPLE__
// The macOS opener; other POSIX systems use xdg-open.
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

// Puts a stand-in for the desktop's opener first on PATH; it writes its
// arguments, one a line, to "opened.txt".
class DesktopOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory("bin");
        // "bin" is made relative to the current directory, which the `work_dir` member set up
        // before SetUp ran.
        std::filesystem::path script = std::filesystem::path("bin") / kOpener;
        std::ofstream(script)
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > opened.txt\n";
        // Without execute permission, PATH lookup would skip the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        // PATH holds only "bin". The script still runs, because its first line names /bin/sh by
        // absolute path.
        setenv("PATH", (std::filesystem::current_path() / "bin").string().c_str(), 1);
    }
    // An unset PATH comes back as an empty one.
    void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

    static std::string opened() { return mde::testing::read_file("opened.txt"); }

    mde::testing::ScopedWorkDir work_dir;
    std::string saved_path_;
};

TEST_F(DesktopOpenTest, PassesThePathAsOneArgumentAndWaits) {
    // The second name is full of shell syntax. If the path passed through a shell, "touch pwned"
    // would run, and quoting or splitting would change what the script records.
    const std::string paths[] = {"app.log", "$(touch pwned) a;b `x` \"q\" 'r'.log", "ログ 1.log"};
    for (const std::string& path : paths) {
        std::filesystem::remove("opened.txt");
        // `opened()` reads the file right after the call returns. That only works if the call
        // waited for the script to finish.
        EXPECT_EQ(mde::open_with_desktop(path), std::nullopt);
        EXPECT_EQ(opened(), path + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopOpenTest, SaysWhenThereIsNoOpener) {
    // A directory that does not exist, so no program of that name can be found.
    setenv("PATH", (std::filesystem::current_path() / "nowhere").string().c_str(), 1);
    EXPECT_EQ(mde::open_with_desktop("app.log"), std::string(kOpener) + " が見つかりません");
    EXPECT_FALSE(std::filesystem::exists("opened.txt"));
}

// The opener's exit status tells why it failed.
TEST_F(DesktopOpenTest, SaysWhyTheOpenerFailed) {
    // Statuses 2 and 4 have reasons of their own; any other status is reported with its number.
    const struct {
        int status;
        std::string reason;
    } cases[] = {{2, "ファイルがありません"},
                 {4, "このファイルを開くプログラムがありません"},
                 {9, std::string(kOpener) + " が終了コード 9 で終わりました"}};
    for (const auto& c : cases) {
        // Rewriting the script keeps the permissions SetUp gave it, so it still runs.
        std::ofstream(std::filesystem::path("bin") / kOpener)
            << "#!/bin/sh\nexit " << c.status << "\n";
        EXPECT_EQ(mde::open_with_desktop("app.log"), c.reason);
    }
}

}  // namespace

#else

namespace {

// The shell's failure comes back as an answer, without a message box that
// would wait for a click.
TEST(DesktopOpenTest, AMissingFileIsNotOpened) {
    mde::testing::ScopedWorkDir work_dir;
    // Opening a file that is not there must return a reason instead of nothing.
    EXPECT_NE(mde::open_with_desktop("ない.log"), std::nullopt);
}

}  // namespace

#endif
