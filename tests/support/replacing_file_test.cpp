#include "support/replacing_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/log.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#ifndef _WIN32

namespace {

namespace fs = std::filesystem;
using mde::testing::read_file;
using mde::testing::write_file;

constexpr uid_t kNobody = 65534;
const std::string kOld = "old content, longer than the new one";
const std::string kNew = "new content";

class ReplacingFileTest : public ::testing::Test {
  protected:
    // The content written through a ReplacingFile, or the error's text.
    static std::string save(const std::string& path, const std::string& content = kNew) {
        try {
            mde::replace_file_with(path, content);
            return "saved";
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    }

    static struct stat status_of(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status;
    }

    // The names in a folder, hidden temporary files included.
    static std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string log_text() {
        return fs::exists(mde::LOG_FILE) ? read_file(mde::LOG_FILE) : "";
    }

    mde::testing::ScopedWorkDir work_dir_;
};

// Runs `action` as another user than root where the process is root, else as
// itself; false when that is not possible here.
bool as_another_user(bool another, const std::function<void()>& action) {
    if (!another) {
        action();
        return true;
    }
    mde::testing::PermissionsEnforced enforced;
    if (!enforced.active()) {
        return false;
    }
    action();
    return true;
}

// A file that may not be written is left as it is, and said to be read-only;
// the settings file is one like any other. No permission bit for writing refuses
// the administrator too, who passes the OS's own check.
TEST_F(ReplacingFileTest, AFileThatMayNotBeWrittenIsRefusedAndLeftAlone) {
    const struct {
        const char* name;
        unsigned mode;
        bool another_user;
        bool second_name;
    } cases[] = {
        {"music_data.json", 0444, false, false}, {"music_data.json", 0400, false, false},
        {"music_data.json", 0000, false, false}, {"music_data.json", 0444, false, true},
        {"config.json", 0444, false, false},     {"music_data.json", 0444, true, false},
        {"music_data.json", 0644, true, false},  // another's file
        {"music_data.json", 0644, true, true},   {"config.json", 0644, true, false},
    };
    fs::permissions(".", fs::perms::all);
    for (const auto& c : cases) {
        const std::string name = std::string(c.name) + " " + std::to_string(c.mode) +
                                 (c.another_user ? " as another user" : "") +
                                 (c.second_name ? " with a second name" : "");
        write_file(c.name, kOld);
        if (c.second_name) {
            fs::create_hard_link(c.name, "second.json");
        }
        ::chmod(c.name, c.mode);
        std::string error;
        if (!as_another_user(c.another_user, [&] { error = save(c.name); })) {
            fs::remove(c.name);
            fs::remove("second.json");
            continue;
        }
        EXPECT_EQ(error, std::string("読み取り専用のファイルには保存できません：") + c.name)
            << name;
        EXPECT_EQ(status_of(c.name).st_mode & 07777, c.mode) << name;
        ::chmod(c.name, 0644);
        EXPECT_EQ(read_file(c.name), kOld) << name;
        fs::remove(c.name);
        fs::remove("second.json");
        EXPECT_EQ(names_in("."), std::vector<std::string>{}) << name;
    }
}

// Where a new file cannot take the old one's place, because the folder may
// not be written, or because the file has further names that would keep the
// old content, the file is written in place: the same file with every name it
// has, and a warning that the save was not atomic.
TEST_F(ReplacingFileTest, WritesInPlaceWhereTheFileMustStayTheSameFile) {
    const std::string longer = kOld + ", and more";
    const struct {
        const char* name;
        bool second_name;
        bool locked_folder;
        std::string content;
        const char* reason;
    } cases[] = {
        {"second name", true, false, kNew, "it has 2 names (hard links)"},
        {"second name, longer", true, false, longer, "it has 2 names (hard links)"},
        {"locked folder", false, true, kNew, "its folder cannot be written"},
        {"locked folder, longer", false, true, longer, "its folder cannot be written"},
        {"both", true, true, kNew, "it has 2 names (hard links)"},
        {"empty", true, false, "", "it has 2 names (hard links)"},
    };
    // Another user writes the log here.
    fs::permissions(".", fs::perms::all);
    for (const auto& c : cases) {
        fs::create_directory("folder");
        const std::string path = "folder/music_data.json";
        write_file(path, kOld);
        if (c.second_name) {
            fs::create_hard_link(path, "folder/second.json");
        }
        const std::vector<std::string> names = names_in("folder");
        if (c.locked_folder) {
            // Writable by the other user, who may not write the folder.
            ::chown(path.c_str(), kNobody, kNobody);
            fs::permissions("folder", fs::perms(0555));
        }
        const struct stat before = status_of(path);
        std::string result;
        if (!as_another_user(c.locked_folder, [&] { result = save(path, c.content); })) {
            fs::permissions("folder", fs::perms::all);
            fs::remove_all("folder");
            continue;
        }
        fs::permissions("folder", fs::perms::all);
        EXPECT_EQ(result, "saved") << c.name;
        EXPECT_EQ(read_file(path), c.content) << c.name;
        const struct stat after = status_of(path);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        if (c.second_name) {
            EXPECT_EQ(read_file("folder/second.json"), c.content) << c.name;
        }
        EXPECT_EQ(names_in("folder"), names) << c.name;
        EXPECT_NE(log_text().find("[WARN] save not atomic: " + path + " is written in place, as " +
                                  c.reason + "\n"),
                  std::string::npos)
            << c.name << ": " << log_text();
        fs::remove_all("folder");
        fs::remove(mde::LOG_FILE);
    }
}

// The access list and the other extended attributes go over to the new
// file: the user the list lets in still gets in, the owning group gains
// nothing, and a note attached to the file stays.
TEST_F(ReplacingFileTest, ANewFileKeepsTheAccessListAndExtendedAttributes) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the administrator may give a file to another user and set its list";
    }
    write_file("music_data.json", kOld);
    ::chmod("music_data.json", 02640);
    if (std::system("setfacl -m u:nobody:rw music_data.json && "
                    "setfattr -n user.note -v kept music_data.json") != 0) {
        GTEST_SKIP() << "setfacl and setfattr (packages acl, attr) cannot set them here";
    }
    const auto acl = [] {
        std::system("getfacl -c music_data.json > acl.txt 2>&1");
        return read_file("acl.txt");
    };
    const std::string acl_before = acl();
    ASSERT_NE(acl_before.find("user:nobody:rw-"), std::string::npos) << acl_before;
    // With a list, the group's permission bits show its mask.
    const unsigned mode_before = status_of("music_data.json").st_mode & 07777;

    EXPECT_EQ(save("music_data.json"), "saved");

    EXPECT_EQ(read_file("music_data.json"), kNew);
    EXPECT_EQ(acl(), acl_before);
    EXPECT_EQ(status_of("music_data.json").st_mode & 07777, mode_before);
    EXPECT_NE(acl().find("group::r--"), std::string::npos);
    char note[16] = {};
    EXPECT_EQ(::getxattr("music_data.json", "user.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
}

// A new file takes the old one's place where it can: with the old one's
// owner, group and permission bits, and no warning.
TEST_F(ReplacingFileTest, ANewFileKeepsTheOwnerGroupAndPermissionBits) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the administrator may give a file to another user";
    }
    const struct {
        uid_t user;
        gid_t group;
        unsigned mode;
    } cases[] = {
        {1234, 5678, 0640},
        {kNobody, 0, 0604},
        {0, kNobody, 0660},
        {1234, 1234, 02775},  // set-group-id kept through the change of owner
    };
    for (const auto& c : cases) {
        write_file("music_data.json", kOld);
        ASSERT_EQ(::chown("music_data.json", c.user, c.group), 0);
        ASSERT_EQ(::chmod("music_data.json", c.mode), 0);
        const struct stat before = status_of("music_data.json");
        EXPECT_EQ(save("music_data.json"), "saved");
        const struct stat after = status_of("music_data.json");
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
        EXPECT_EQ(after.st_uid, c.user);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(read_file("music_data.json"), kNew);
        EXPECT_EQ(names_in("."), std::vector<std::string>{"music_data.json"});
    }
}

}  // namespace

#endif
