/*
 * Checks `FolderWalk`, which hands out one `WalkedFolder` per `next()` call, holding a UTF-8 path
 * and the names of the files directly inside it, until `next()` returns false. Folders come depth
 * first, with the root first and subfolders in name order. Symbolic links are neither followed nor
 * listed. A folder that cannot be read, the root included, adds a message to `unreadable()`, and
 * the walk goes on without it.
 */
#include "support/folder_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/paths.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::write_file;

// "<path relative to the root>: <files>" for each folder in the walk's order.
std::vector<std::string> walk(const fs::path& root,
                              std::vector<std::string>* unreadable = nullptr) {
    // Paths go through UTF-8 both ways, so a non-ASCII name survives on every platform.
    mde::FolderWalk walk(mde::path_to_utf8(root));
    std::vector<std::string> seen;
    mde::WalkedFolder folder;
    while (walk.next(folder)) {
        // Relative to the root, so the root itself shows as ".".
        std::string line =
            mde::path_to_utf8(fs::path(mde::path_from_utf8(folder.path)).lexically_relative(root));
        // With '/' between folders on every platform (no name here holds a '\').
        std::replace(line.begin(), line.end(), '\\', '/');
        line += ":";
        // Subfolders are not among a folder's files; they show up as lines of their own.
        for (const std::string& file : folder.files) {
            line += " " + file;
        }
        seen.push_back(line);
    }
    // Read only after `next()` has returned false, so every failure of the walk is in the list.
    if (unreadable != nullptr) {
        *unreadable = walk.unreadable();
    }
    return seen;
}

class FolderWalkTest : public ::testing::Test {
  protected:
    mde::testing::TempDir dir_;
};

// The expected order shows "a" before "b", "b" before "b/deep", and "b/deep/deeper" before "c
// empty". The files in "b" come in name order as well.
TEST_F(FolderWalkTest, GoesIntoEveryFolderAtAnyDepthInNameOrder) {
    const fs::path root = dir_.path();
    fs::create_directories(root / "b" / "deep" / "deeper");
    fs::create_directories(root / "a");
    fs::create_directories(root / "c empty");
    write_file(root / "top.txt", "x");
    write_file(root / "b" / "2.bms", "x");
    write_file(root / "b" / "1.bme", "x");
    write_file(root / "b" / "deep" / "deeper" / "x.bml", "x");
    // 曲.bms, named from UTF-8 as the editor names files (not the ANSI code page).
    write_file(root / "a" / mde::path_from_utf8("\xE6\x9B\xB2.bms"), "x");
    EXPECT_EQ(walk(root),
              (std::vector<std::string>{".: top.txt", "a: \xE6\x9B\xB2.bms", "b: 1.bme 2.bms",
                                        "b/deep:", "b/deep/deeper: x.bml", "c empty:"}));
}

TEST_F(FolderWalkTest, AnEmptyFolderIsOneFolderWithoutFiles) {
    EXPECT_EQ(walk(dir_.path()), (std::vector<std::string>{".:"}));
}

TEST_F(FolderWalkTest, AMissingFolderIsReportedNotThrown) {
    std::vector<std::string> unreadable;
    // A missing root gives no folders at all, not even ".".
    EXPECT_TRUE(walk(dir_.path() / "missing", &unreadable).empty());
    ASSERT_EQ(unreadable.size(), 1U);
    // rfind at position 0 checks that the message begins with this text; the OS's reason after it
    // is left free.
    EXPECT_EQ(unreadable[0].rfind("cannot read folder: " + dir_.file("missing") + ": ", 0), 0U)
        << unreadable[0];
}

#ifndef _WIN32
TEST_F(FolderWalkTest, LinksAreNotFollowedSoALoopEnds) {
    const fs::path root = dir_.path();
    fs::create_directories(root / "song");
    write_file(root / "song" / "a.bms", "x");
    // The link back to the root would make the walk loop forever if it were followed. The link to
    // a file is not listed either.
    fs::create_directory_symlink(root, root / "song" / "loop");
    fs::create_symlink(root / "song" / "a.bms", root / "song" / "link.bms");
    EXPECT_EQ(walk(root), (std::vector<std::string>{".:", "song: a.bms"}));
}

TEST_F(FolderWalkTest, AFolderThatCannotBeReadIsReportedAndTheWalkGoesOn) {
    const fs::path root = dir_.path();
    fs::create_directories(root / "a");
    fs::create_directories(root / "closed" / "inside");
    fs::create_directories(root / "z");
    write_file(root / "z" / "z.bms", "x");
    // The folder can be neither listed nor entered, so "closed/inside" is never reached.
    fs::permissions(root / "closed", fs::perms::none);
    std::vector<std::string> seen, unreadable;
    {
        // The check is in effect only while this object lives. Where it is not active, the test is
        // skipped, because the folder would be readable anyway.
        mde::testing::PermissionsEnforced enforced;
        if (!enforced.active()) {
            GTEST_SKIP() << "cannot take another user's identity here";
        }
        seen = walk(root, &unreadable);
    }
    // "closed" is missing from the folder lines, and "z" after it is still walked.
    EXPECT_EQ(seen, (std::vector<std::string>{".:", "a:", "z: z.bms"}));
    EXPECT_EQ(unreadable, (std::vector<std::string>{"cannot read folder: " + dir_.file("closed") +
                                                    ": Permission denied"}));
}
#endif

}  // namespace
