/*
 * Tests mde::backup_json and mde::backup_before_writing_in_place. The tests cover where the copy
 * lands and how it is named, and that bytes, modification time, permission bits and ownership
 * carry over. They also check how a taken name gets a counter and what is logged to app.log on
 * success and failure. Backups are found by listing a directory against the music_data_backup_
 * name pattern, and app.log is matched whole against LOG_STAMP_PATTERN, the message and the native
 * line end. The POSIX-only tests remove write permission, run as root, or fork a child under a
 * file size limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "database/database_file.hpp"
#include "support/files.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;
using mde::testing::LOG_STAMP_PATTERN;
using mde::testing::NATIVE_LINE_END;
using mde::testing::read_file;
using mde::testing::write_file;

using namespace std::string_literals;

// Every kind of byte must come through: line ends of both kinds, a NUL, bytes
// that are not UTF-8.
const std::string DATABASE_BYTES = "{\n    \"data_ver\": 32,\r\n    \"data\": []\n}\xff\0曲"s;

std::vector<std::string> backups_in(const fs::path& dir) {
    // The pattern is eight digits, an underscore, six digits, an optional _counter, then .json, so
    // music_data.json and app.log never match and the count covers backups alone.
    static const std::regex backup_name(R"(music_data_backup_\d{8}_\d{6}(_\d+)?\.json)");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = mde::path_to_utf8(entry.path().filename());
        if (std::regex_match(name, backup_name)) {
            names.push_back(name);
        }
    }
    return names;
}

// The backup name for a moment, to stage a file that a backup will meet.
std::string backup_name_at(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    // Local time is used; localtime_s and localtime_r take the same two arguments in opposite
    // order.
    localtime_r(&moment, &local);
#endif
    char stamp[32];
    // The format gives 8 digits, an underscore and 6 digits, 15 characters within the 32-byte
    // buffer, which is the shape backups_in matches.
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return std::string("music_data_backup_") + stamp + ".json";
}

// Files under every backup name of the coming minute, so that the backup
// meets one of them whenever it runs.
std::vector<std::string> stage_backup_names(const std::string& content) {
    std::vector<std::string> names;
    const std::time_t now = std::time(nullptr);
    // The range runs from one second before now to 60 seconds after, 62 names in all, so a backup
    // whose clock ticks over after staging still meets a taken name.
    for (std::time_t moment = now - 1; moment <= now + 60; ++moment) {
        names.push_back(backup_name_at(moment));
        write_file(names.back(), content);
    }
    return names;
}

std::string log_line_pattern(const std::string& message) {
    // regex_match must cover the whole of app.log, so the log must hold exactly this one line.
    return LOG_STAMP_PATTERN + message + NATIVE_LINE_END;
}

class BackupTest : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir_;
};

struct PlaceCase {
    const char* name;
    const char* database;    // UTF-8 path
    const char* backup_dir;  // UTF-8, "" for the working directory
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case gives a database path and the directory where its single backup is expected: the
// database's own directory, whatever the database is named, including a non-ASCII directory given
// as UTF-8.
const PlaceCase PLACE_CASES[] = {
    {"BareNameInWorkingDirectory", "music_data.json", ""},
    {"BesideTheDatabase", "db/music_data.json", "db"},
    {"AnyDatabaseNameGivesTheSameBackupName", "db/songs.json", "db"},
    {"DirectoryNamesInUtf8", "曲データ/music_data.json", "曲データ"},
};

class BackupPlaceTest : public BackupTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BackupPlaceTest, CopiesBesideTheDatabaseAndLogsThePath) {
    const PlaceCase& c = GetParam();
    const fs::path database = mde::path_from_utf8(c.database);
    const fs::path backup_dir = mde::path_from_utf8(c.backup_dir);
    // An empty backup_dir means the working directory, which already exists; any other directory
    // is created before the database is written into it.
    if (!backup_dir.empty()) {
        fs::create_directories(backup_dir);
    }
    write_file(database, DATABASE_BYTES);

    mde::backup_json(c.database);

    // An empty path cannot be listed, so "." stands for the working directory.
    const std::vector<std::string> backups = backups_in(backup_dir.empty() ? "." : backup_dir);
    ASSERT_EQ(backups.size(), 1u);
    // With an empty backup_dir the joined path is just the file name, and that path in UTF-8 is
    // what the log line must show.
    const fs::path backup = backup_dir / mde::path_from_utf8(backups[0]);
    EXPECT_EQ(read_file(backup), DATABASE_BYTES);
    const std::string logged =
        std::regex_replace(mde::path_to_utf8(backup), std::regex(R"([.\\])"), R"(\$&)");
    EXPECT_TRUE(
        std::regex_match(read_file("app.log"),
                         std::regex(log_line_pattern(R"(\[INFO\] backup created: )" + logged))))
        << read_file("app.log");
    // A backup made in a subdirectory must not also appear in the working directory.
    if (!backup_dir.empty()) {
        EXPECT_TRUE(backups_in(".").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, BackupPlaceTest, ::testing::ValuesIn(PLACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupTest, KeepsModificationTimeAndPermissionBits) {
    write_file("music_data.json", DATABASE_BYTES);
    // The time is set ten years back, so a copy stamped with the current time cannot match it by
    // chance.
    const fs::file_time_type long_ago =
        fs::file_time_type::clock::now() - std::chrono::hours(24 * 3650);
    fs::last_write_time("music_data.json", long_ago);
#ifdef _WIN32
    // The one permission Windows keeps in the file: read-only.
    const fs::perms mode = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
#else
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
#endif
    // The mode is replaced whole so that POSIX can compare the backup's bits exactly; Windows
    // checks only that the write bit stays off.
    fs::permissions("music_data.json", mode, fs::perm_options::replace);

    mde::backup_json("music_data.json");

    const std::vector<std::string> backups = backups_in(".");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(fs::last_write_time(backups[0]), fs::last_write_time("music_data.json"));
#ifdef _WIN32
    EXPECT_EQ(fs::status(backups[0]).permissions() & fs::perms::owner_write, fs::perms::none);
#else
    EXPECT_EQ(fs::status(backups[0]).permissions(), mode);
#endif
    EXPECT_EQ(read_file(backups[0]), DATABASE_BYTES);
}

// Another program changed the database, and two saves follow within one
// second: each backup keeps the version it found.
TEST_F(BackupTest, EveryBackupKeepsItsOwnCopy) {
    write_file("music_data.json", "changed by another program");
    mde::backup_json("music_data.json");
    write_file("music_data.json", "first save");
    // Both calls may fall within one second, so the second backup needs a name of its own; sorting
    // the contents makes the check independent of which name each one got.
    mde::backup_json("music_data.json");

    std::vector<std::string> contents;
    for (const std::string& name : backups_in(".")) {
        contents.push_back(read_file(name));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"changed by another program", "first save"}));
}

TEST_F(BackupTest, ATakenNameGetsTheFirstFreeCounterBeforeTheExtension) {
    write_file("music_data.json", DATABASE_BYTES);
    // Every plain name for the coming minute is taken, then a _2 name for each, so the backup has
    // to go to _3.
    std::vector<std::string> staged = stage_backup_names("older backup");
    // The loop runs over a copy because push_back on staged would invalidate the iterators it
    // uses.
    for (const std::string& name : std::vector<std::string>(staged)) {
        // Cuts the five characters of ".json" and puts _2 before the extension.
        staged.push_back(name.substr(0, name.size() - 5) + "_2.json");
        write_file(staged.back(), "older backup");
    }

    mde::backup_json("music_data.json");

    // A taken name is skipped, never written over.
    for (const std::string& name : staged) {
        EXPECT_EQ(read_file(name), "older backup") << name;
    }
    const std::vector<std::string> backups = backups_in(".");
    // Exactly one new file: the _3 backup looked up below.
    ASSERT_EQ(backups.size(), staged.size() + 1);
    const std::regex third(R"(music_data_backup_\d{8}_\d{6}_3\.json)");
    const auto made = std::find_if(backups.begin(), backups.end(), [&](const std::string& name) {
        return std::regex_match(name, third);
    });
    ASSERT_NE(made, backups.end());
    EXPECT_EQ(read_file(*made), DATABASE_BYTES);
    // The database is in the working directory, so the log names the backup by its bare file name.
    EXPECT_NE(read_file("app.log").find("[INFO] backup created: " + *made), std::string::npos);
}

TEST_F(BackupTest, AMissingDatabaseLogsOneErrorAndReturns) {
    mde::backup_json("missing.json");

    // The text before the reason is left open as long as it names missing.json; the reason is the
    // OS's text for ENOENT, taken from generic_category so that it follows the platform's wording.
    const std::string reason =
        "[^\r\n]*missing\\.json[^\r\n]*: " + std::generic_category().message(ENOENT);
    EXPECT_TRUE(
        std::regex_match(read_file("app.log"),
                         std::regex(log_line_pattern(R"(\[ERROR\] backup failed: )" + reason))))
        << read_file("app.log");
    // A failed backup must leave no file with a backup's name.
    EXPECT_TRUE(backups_in(".").empty());
}

// A save written in place is refused when no backup can be made; the OS's
// error that every attempt met goes with the refusal, for the message to
// name it in the user's words.
TEST_F(BackupTest, ARefusedInPlaceSaveCarriesTheErrorEveryAttemptMet) {
    fs::create_directory("a folder.json");
    // Learns the error the OS gives when mde::read_file opens each path, so that the refusal can
    // be compared against it without fixing one code per platform.
    const auto opening_error = [](const char* path) {
        try {
            static_cast<void>(mde::read_file(path));
        } catch (const mde::FileError& error) {
            return error.code();
        }
        return std::error_code();
    };
    const struct {
        const char* what;
        const char* database;
    } cases[] = {
        {"the database is gone", "missing.json"},
        {"the database is a folder", "a folder.json"},
    };
    for (const auto& c : cases) {
        const std::error_code expected = opening_error(c.database);
        // Both paths must fail to open, or the case proves nothing.
        ASSERT_TRUE(expected) << c.what;
        try {
            // This call must throw; reaching the next line would mean a save goes ahead with no
            // backup.
            mde::backup_before_writing_in_place(c.database);
            ADD_FAILURE() << c.what << ": no refusal";
        } catch (const mde::FileError& error) {
            EXPECT_EQ(error.code(), expected) << c.what << ": " << error.what();
            // The message for the user must open with the fixed refusal sentence, whatever the OS
            // error.
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("バックアップを作成できないため、保存しませんでした："))
                << c.what << ": " << error.what();
        }
    }
    EXPECT_TRUE(backups_in(".").empty());
}

#ifndef _WIN32
TEST_F(BackupTest, AFolderWithoutWritePermissionLogsOneErrorWithTheOsMessage) {
    fs::create_directory("db");
    write_file("db/music_data.json", DATABASE_BYTES);
    write_file("app.log", "");
    // others_write lets app.log be written by an identity other than its owner, which matters once
    // root's permission override is given up below.
    fs::permissions("app.log", fs::perms::others_write, fs::perm_options::add);
    // With its write bits removed, db refuses any new file while the database inside it stays
    // readable.
    fs::permissions("db", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        mde::testing::PermissionsEnforced enforced;
        // If the override cannot be given up, root would create the backup anyway, so the test is
        // skipped.
        if (!enforced.active()) {
            GTEST_SKIP() << "cannot give up root's permission override";
        }
        mde::backup_json("db/music_data.json");
    }

    // The path named is the backup's inside db, not the database's, and the reason is the text for
    // EACCES.
    const std::string reason =
        "[^\r\n]*db/music_data_backup_[^\r\n]*: " + std::generic_category().message(EACCES);
    EXPECT_TRUE(
        std::regex_match(read_file("app.log"),
                         std::regex(log_line_pattern(R"(\[ERROR\] backup failed: )" + reason))))
        << read_file("app.log");
    EXPECT_TRUE(backups_in("db").empty());
}

// A file size limit in a child process stands in for a disk that fills up
// part-way through the copy.
// A backup made by the administrator for another user's database is that
// user's, as the database is.
TEST_F(BackupTest, ABackupMadeAsAdministratorTakesTheDatabasesOwnerAndGroup) {
    // Only root can chown a file to another user; the ids need not exist for chown to set them.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the administrator makes files for another user";
    }
    const std::string path = "music_data.json";
    write_file(path, "{}");
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    // backup_json returns the path it made, and that path is passed straight to stat.
    const std::optional<std::string> backup = mde::backup_json(path);
    ASSERT_TRUE(backup.has_value());
    struct stat made {};
    ASSERT_EQ(::stat(backup->c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, 1234u);
    EXPECT_EQ(made.st_gid, 5678u);
}

TEST_F(BackupTest, ACopyThatFailsPartWayLeavesNoFileBehind) {
    // 200 KiB is more than three times the 64 KiB limit, so the copy must fail part-way rather
    // than at its first write.
    const std::string database = std::string(std::size_t{200} * 1024, 'x');
    write_file("music_data.json", database);
    write_file("app.log", "");

    // The limit is set in a forked child so that the test process keeps no file size limit.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Soft and hard limits of 64 KiB on the files this child writes.
        const rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child, so backup_json meets an error it can log.
        mde::backup_json("music_data.json");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit with status 0 shows the failure was handled and did not end the process.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The log names the partial backup that could not be written, with the text for EFBIG.
    const std::string reason =
        "cannot write: music_data_backup_[^\r\n]*: " + std::generic_category().message(EFBIG);
    EXPECT_TRUE(
        std::regex_match(read_file("app.log"),
                         std::regex(log_line_pattern(R"(\[ERROR\] backup failed: )" + reason))))
        << read_file("app.log");
    // Every name in the directory is listed, not only backups, so a partial file under any name
    // would show; only the log and the unchanged database may remain.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        names.push_back(mde::path_to_utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"app.log", "music_data.json"}));
    EXPECT_EQ(read_file("music_data.json"), database);
}

#endif

}  // namespace
