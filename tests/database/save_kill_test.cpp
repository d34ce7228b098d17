// Saves killed at many moments, replacing the file and writing it in place:
// whatever the moment, the database holds its old bytes, its new bytes, or
// bytes that do not read as a database. A valid database that nobody saved
// never appears.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Object;
using json::Value;
using mde::testing::read_file;

constexpr int kKillPoints = 20;

// Songs whose every title and volume differ between the two versions, so
// that a file mixing them would be a database of its own.
Array songs(int count, const std::string& title) {
    Array entries;
    for (int i = 0; i < count; ++i) {
        Object entry = mde::DEFAULT_ENTRY();
        entry.set("song_id", i + 1000);
        entry.set("title", title + std::to_string(i));
        entry.set("volume", title.size() + static_cast<std::size_t>(i % 50));
        entries.push_back(Value(std::move(entry)));
    }
    return entries;
}

// Saves `entries` in a child and kills it after `delay` (none: lets it end).
void save_in_child(const Array& entries, std::chrono::microseconds delay, bool kill) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            mde::save_json("music_data.json", Value(32), entries);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    if (kill) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (!kill) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

void remove_backups() {
    for (const auto& item : fs::directory_iterator(".")) {
        if (item.path().filename().string().starts_with("music_data_backup_")) {
            fs::remove(item.path());
        }
    }
}

class SaveKill : public ::testing::TestWithParam<bool> {};

TEST_P(SaveKill, LeavesTheOldBytesTheNewBytesOrNoDatabase) {
    const bool in_place = GetParam();
    mde::testing::ScopedWorkDir work_dir;
    const Array old_songs = songs(600, "old song ");
    const Array new_songs = songs(600, "new song, another title ");
    mde::write_json("new.json", Value(32), new_songs);
    const std::string new_bytes = read_file("new.json");
    fs::remove("new.json");

    const auto restore_old = [&] {
        mde::write_json("music_data.json", Value(32), old_songs);
        remove_backups();
    };
    restore_old();
    const std::string old_bytes = read_file("music_data.json");
    if (in_place) {
        // A second name keeps the file from being replaced by a new one.
        fs::create_hard_link("music_data.json", "second_name.json");
    }

    // How long a whole save takes here: the kills spread over it and a bit beyond.
    const auto start = std::chrono::steady_clock::now();
    save_in_child(new_songs, {}, false);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(read_file("music_data.json"), new_bytes);

    int old_count = 0;
    int new_count = 0;
    int unreadable = 0;
    for (int point = 0; point <= kKillPoints; ++point) {
        restore_old();
        save_in_child(new_songs, whole * point * 5 / (kKillPoints * 4), true);
        const std::string bytes = read_file("music_data.json");
        if (bytes == old_bytes) {
            ++old_count;
        } else if (bytes == new_bytes) {
            ++new_count;
        } else {
            ++unreadable;
            try {
                mde::read_json("music_data.json");
                ADD_FAILURE() << "a torn file reads as a database, kill point " << point;
            } catch (const std::runtime_error& e) {
                if (in_place && bytes.starts_with('\xFF')) {
                    EXPECT_NE(std::string(e.what()).find("バックアップ："), std::string::npos)
                        << e.what();
                }
            }
        }
    }
    if (in_place) {
        EXPECT_EQ(read_file("second_name.json"), read_file("music_data.json"));
    }
    std::printf("kill points: %d old, %d new, %d unreadable (save of %lld us)\n", old_count,
                new_count, unreadable, static_cast<long long>(whole.count()));
}

INSTANTIATE_TEST_SUITE_P(ReplacingAndInPlace, SaveKill, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InPlace" : "Replacing"; });

}  // namespace

#endif
