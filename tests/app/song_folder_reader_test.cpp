/*
 * Tests read_song_folder and SongFolderReader on charts written into a fresh temporary directory.
 * chart builds a one-difficulty chart with CRLF line ends from a title, difficulty and level, and
 * titles collects the found songs' titles in the reader's order. The tests check which folders
 * become songs and in what order, how levels land by difficulty, stepping under a zero time
 * budget, and how unreadable folders and files are reported while reading goes on. Paths are
 * turned to UTF-8 text with path_to_utf8 so they can be compared with what the reader reports.
 */
#include "app/song_folder_reader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::write_file;

// A chart of one slot in Shift_JIS.
std::string chart(const std::string& title, int difficulty, int level) {
    // The title goes in as raw bytes with no conversion, so a caller that wants a given encoding
    // passes bytes already in it.
    return "*---\r\n#PLAYER 1\r\n#GENRE G\r\n#TITLE " + title + "\r\n#ARTIST R\r\n#DIFFICULTY " +
           std::to_string(difficulty) + "\r\n#PLAYLEVEL " + std::to_string(level) + "\r\n";
}

std::vector<std::string> titles(mde::SongFolderReader& reader) {
    std::vector<std::string> out;
    for (const auto& found : reader.songs()) {
        out.push_back(found.song.title);
    }
    return out;
}

class SongFolderReaderTest : public ::testing::Test {
  protected:
    fs::path root() const { return dir_.path(); }
    // Expected folders and error texts are built with the same conversion the reader's results are
    // compared against, so the comparisons work on text and not on native path forms.
    std::string utf8(const fs::path& path) const { return mde::path_to_utf8(path); }
    mde::testing::TempDir dir_;
};

TEST_F(SongFolderReaderTest, EveryFolderWithChartsBelowTheChosenOneIsASong) {
    fs::create_directories(root() / "pack" / "b song");
    fs::create_directories(root() / "pack" / "a song" / "extra");
    fs::create_directories(root() / "empty");
    write_file(root() / "pack" / "b song" / "n.bms", chart("B", 2, 3));
    // Upper-case .BME and .bml count as charts, and the bracketed part of the title is not part of
    // the song's title, which is expected to be plain A.
    write_file(root() / "pack" / "a song" / "h.BME", chart("A [HYPER]", 3, 8));
    write_file(root() / "pack" / "a song" / "n.bml", chart("A [NORMAL]", 2, 4));
    // readme.txt has a #TITLE line but is not a chart, so it adds nothing and is not counted in
    // charts_read.
    write_file(root() / "pack" / "a song" / "readme.txt", "#TITLE no chart");
    write_file(root() / "pack" / "a song" / "extra" / "x.bms", chart("X", 4, 12));
    // A UTF-8 chart marked as such, and one marked UTF-16, beside Shift_JIS.
    fs::create_directories(root() / "pack" / "c marked");
    // The first three bytes are the UTF-8 byte order mark in front of an otherwise plain chart.
    write_file(root() / "pack" / "c marked" / "a.bms",
               "\xEF\xBB\xBF" + chart("\xE6\x9B\xB2", 4, 11));
    write_file(root() / "pack" / "c marked" / "b.bms", chart("\x8B\xC8", 2, 5));

    mde::SongFolderReader reader = mde::read_song_folder(utf8(root()));
    // Folders come in path order, with a folder's subfolders right after it: a song, then its
    // extra, then b song, then c marked. extra is a song of its own even though its parent holds
    // charts, and the folder named empty gives no song.
    EXPECT_EQ(titles(reader), (std::vector<std::string>{"A", "X", "B", "\xE6\x9B\xB2"}));
    ASSERT_EQ(reader.songs().size(), 4U);
    EXPECT_EQ(reader.songs()[0].folder, utf8(root() / "pack" / "a song"));
    // levels is indexed by difficulty minus one: n.bml has difficulty 2 and level 4, so levels[1]
    // is 4, and h.BME's difficulty 3 and level 8 give levels[2] as 8.
    EXPECT_EQ(reader.songs()[0].song.levels[1], 4);
    EXPECT_EQ(reader.songs()[0].song.levels[2], 8);
    EXPECT_EQ(reader.songs()[3].song.levels[3], 11);
    // Six charts: n.bms, h.BME, n.bml, x.bms, a.bms and b.bms.
    EXPECT_EQ(reader.charts_read(), 6U);
    EXPECT_TRUE(reader.unreadable().empty());
}

TEST_F(SongFolderReaderTest, AChosenFolderWithChartsIsOneSongAndNothingBelowIt) {
    // Unlike a subfolder in the test above, the chosen folder holding a chart becomes one song and
    // its subfolders are not searched.
    fs::create_directories(root() / "inner");
    write_file(root() / "a.bms", chart("Top", 2, 3));
    write_file(root() / "inner" / "b.bms", chart("Inner", 2, 3));
    mde::SongFolderReader reader = mde::read_song_folder(utf8(root()));
    EXPECT_EQ(titles(reader), (std::vector<std::string>{"Top"}));
}

// Each step reads at least one chart or one folder, so a budget of nothing
// still gets there, with the count of charts read growing on the way.
TEST_F(SongFolderReaderTest, ReadsInStepsToTheSameSongs) {
    for (const char* name : {"s1", "s2", "s3"}) {
        fs::create_directories(root() / name);
        write_file(root() / name / "a.bms", chart(name, 1, 1));
        write_file(root() / name / "b.bms", chart(name, 2, 2));
    }
    mde::SongFolderReader reader(utf8(root()));
    std::vector<std::size_t> counts;
    // step returns true once reading is done; with a zero budget each call makes the least
    // progress allowed, so every false return records the count so far.
    while (!reader.step(std::chrono::steady_clock::duration::zero())) {
        counts.push_back(reader.charts_read());
    }
    EXPECT_EQ(titles(reader), (std::vector<std::string>{"s1", "s2", "s3"}));
    // Three folders and six charts mean at least six steps that returned false before the end.
    EXPECT_GE(counts.size(), 6U);
    EXPECT_EQ(reader.charts_read(), 6U);
}

TEST_F(SongFolderReaderTest, WhatCannotBeReadIsReportedNeverFatal) {
    std::vector<std::string> unreadable;
    // A chosen folder that does not exist gives no songs and one unreadable entry, with no
    // exception.
    mde::SongFolderReader missing = mde::read_song_folder(utf8(root() / "missing"));
    EXPECT_TRUE(missing.songs().empty());
    EXPECT_EQ(missing.unreadable().size(), 1U);
#ifndef _WIN32
    fs::create_directories(root() / "song");
    write_file(root() / "song" / "a.bms", chart("S", 2, 3));
    write_file(root() / "song" / "b.bms", chart("S", 3, 7));
    // b.bms and the folder closed lose all permissions, so under enforced permissions neither can
    // be opened.
    fs::permissions(root() / "song" / "b.bms", fs::perms::none);
    fs::create_directories(root() / "closed");
    fs::permissions(root() / "closed", fs::perms::none);
    // The skip message says the check needs another user's identity; without it permissions may
    // not be enforced and the expectations below would not hold.
    mde::testing::PermissionsEnforced enforced;
    if (!enforced.active()) {
        GTEST_SKIP() << "cannot take another user's identity here";
    }
    mde::SongFolderReader reader = mde::read_song_folder(utf8(root()));
    ASSERT_EQ(reader.songs().size(), 1U);
    EXPECT_EQ(reader.songs()[0].song.levels[1], 3);
    // The unreadable chart is reported on its song, named by file name and carrying the full path
    // and the system's error text, while the song still gets the level from a.bms.
    EXPECT_EQ(reader.songs()[0].song.reports.front(),
              "b.bms: 読めません（cannot open: " + utf8(root() / "song" / "b.bms") +
                  ": Permission denied）");
    // A folder that cannot be listed is reported on the reader itself rather than on any song.
    EXPECT_EQ(reader.unreadable(),
              (std::vector<std::string>{"cannot read folder: " + utf8(root() / "closed") +
                                        ": Permission denied"}));
#endif
}

}  // namespace
