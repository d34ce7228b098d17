// The save's file work: refusals before the backup, the backup of a file
// written in place, and the mark that an interrupted in-place save leaves.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/interrupted_save.hpp"
#include "database/song_entry.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Object;
using json::Value;
using mde::testing::read_file;
using mde::testing::write_file;

const std::string kOld = R"({"data_ver": 1, "data": []})";

std::vector<std::string> backups_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with("music_data_backup_")) {
            names.push_back(name);
        }
    }
    return names;
}

std::string save_error(const std::string& path, const Array& entries) {
    try {
        mde::save_json(path, Value(32), entries);
        return "saved";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

class SaveJson : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir_;
};

// Whatever refuses the save refuses it before the backup: a refused save
// leaves the file and the folder as they were.
TEST_F(SaveJson, RefusesBeforeTakingABackup) {
    Object lacking = mde::DEFAULT_ENTRY();
    lacking.erase("volume");
    const struct {
        const char* name;
        unsigned mode;
        Array entries;
        std::string expected;
    } cases[] = {
        {"read-only", 0444, Array{Value(mde::DEFAULT_ENTRY())},
         "読み取り専用のファイルには保存できません：music_data.json"},
        {"no write permission at all", 0000, Array{},
         "読み取り専用のファイルには保存できません：music_data.json"},
        {"an entry lacks a key", 0644, Array{Value(mde::DEFAULT_ENTRY()), Value(lacking)},
         "data[1] lacks the key \"volume\""},
        {"an entry is no object", 0644, Array{Value(7)}, "data[0] is not an object"},
    };
    for (const auto& c : cases) {
        write_file("music_data.json", kOld);
        ::chmod("music_data.json", c.mode);
        EXPECT_EQ(save_error("music_data.json", c.entries), c.expected) << c.name;
        ::chmod("music_data.json", 0644);
        EXPECT_EQ(read_file("music_data.json"), kOld) << c.name;
        EXPECT_EQ(backups_in("."), std::vector<std::string>{}) << c.name;
    }
}

// A file of two names is written in place, after a backup beside it whose
// place the save reports.
TEST_F(SaveJson, BacksUpAFileWrittenInPlaceFirst) {
    write_file("music_data.json", kOld);
    fs::create_hard_link("music_data.json", "second.json");
    const mde::SavedDatabase saved =
        mde::save_json("music_data.json", Value(32), Array{Value(mde::DEFAULT_ENTRY())});
    EXPECT_TRUE(saved.in_place);
    ASSERT_TRUE(saved.backup.has_value());
    EXPECT_EQ(read_file(*saved.backup), kOld);
    EXPECT_EQ(fs::path(*saved.backup).parent_path(), fs::path());
    EXPECT_EQ(read_file("second.json"), read_file("music_data.json"));
    EXPECT_EQ(mde::read_json("second.json").as_object().at("data").as_array().size(), 1u);
    // Its head written last, the file still holds the bytes the save made.
    EXPECT_NO_THROW(mde::check_written_json("music_data.json", saved.written));

    // A file replaced whole reports its backup too, and is no longer in place.
    fs::remove("second.json");
    const mde::SavedDatabase replaced = mde::save_json("music_data.json", Value(32), Array{});
    EXPECT_FALSE(replaced.in_place);
    EXPECT_TRUE(replaced.backup.has_value());
    EXPECT_NO_THROW(mde::check_written_json("music_data.json", replaced.written));
}

// In a folder that may not be written, the backup goes to the working
// directory; where that may not be written either, the save is refused and
// nothing is written.
TEST_F(SaveJson, BacksUpALockedFolderInTheWorkingDirectoryOrRefuses) {
    fs::create_directory("locked");
    const std::string path = "locked/music_data.json";
    write_file(path, kOld);
    constexpr uid_t kNobody = 65534;
    ::chown(path.c_str(), kNobody, kNobody);
    ::chmod(path.c_str(), 0666);
    fs::permissions("locked", fs::perms(0555));
    fs::permissions(".", fs::perms::all);
    std::string first;
    std::string second;
    std::string after_first;
    for (std::string* result : {&first, &second}) {
        if (result == &second) {
            fs::permissions(".", fs::perms(0555));
        }
        mde::testing::PermissionsEnforced enforced;
        if (!enforced.active()) {
            fs::permissions(".", fs::perms::all);
            GTEST_SKIP() << "file permissions cannot be enforced here";
        }
        *result = save_error(path, result == &first ? Array{Value(mde::DEFAULT_ENTRY())} : Array{});
        if (result == &first) {
            after_first = read_file(path);
        }
    }
    fs::permissions(".", fs::perms::all);
    EXPECT_EQ(read_file(path), after_first);
    EXPECT_EQ(first, "saved");
    EXPECT_EQ(backups_in("locked"), std::vector<std::string>{});
    ASSERT_EQ(backups_in(".").size(), 1u);
    EXPECT_EQ(read_file(backups_in(".")[0]), kOld);
    EXPECT_TRUE(second.starts_with("バックアップを作成できないため、保存しませんでした：" + path))
        << second;
    fs::permissions("locked", fs::perms::all);
}

// An open that meets the mark of an interrupted in-place save says so and
// names the backup.
TEST_F(SaveJson, AnOpenNamesTheBackupOfAnInterruptedSave) {
    const struct {
        std::string backup;
        std::string expected;
    } cases[] = {
        {"/home/me/music_data_backup_20261214_210000.json",
         "バックアップ：/home/me/music_data_backup_20261214_210000.json"},
        {"", "バックアップはありません。"},
    };
    for (const auto& c : cases) {
        write_file("music_data.json", mde::interrupted_save_mark(c.backup) + "\"data\": []\n}");
        try {
            mde::read_json("music_data.json");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("保存は途中で中断された"), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with(c.expected)) << text;
        }
    }
}

}  // namespace

#endif
