/*
 * Checks how found songs meet the stored entries: `mark_songs_already_there` flags a song whose
 * title and artist both equal a stored entry's and unchecks it, `ids_of_checked` gives each
 * checked song the next free id in order, and `new_song_entry` and `entries_of_checked` build the
 * entries to add. The helpers make songs with a fixed genre and show ids as text.
 */
#include "editor/found_songs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text_form.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

using mde::editor::FoundSong;

// Builds a found song from its folder, title and artist, with the genre set to "G".
FoundSong found(std::string folder, std::string title, std::string artist) {
    FoundSong song;
    song.folder = std::move(folder);
    song.song.title = std::move(title);
    song.song.artist = std::move(artist);
    song.song.genre = "G";
    return song;
}

// Shows each id by its text form, with "-" for a song that gets none.
std::vector<std::string> id_texts(const std::vector<std::optional<mde::editor::WholeNumber>>& ids) {
    std::vector<std::string> texts;
    for (const auto& id : ids) {
        texts.push_back(id ? id->text() : "-");
    }
    return texts;
}

// A song with the title and the artist of a stored one is there already and
// starts unchecked; the checked ones take the next free ids in order.
TEST(FoundSongs, SongsAlreadyThereAreUncheckedAndTheOthersTakeTheNextIds) {
    // The highest stored id is the text "12", so the next ids start at 13. The third entry's title
    // is the number 5, not the text "5".
    const json::Array entries = json::parse(R"([
        {"song_id": 7, "title": "Old", "artist": "R"},
        {"song_id": "12", "title": "Other", "artist": "X"},
        {"song_id": 3, "title": 5, "artist": "R"}
    ])")
                                    .as_array();
    // Only "a" and "d" match an entry on both title and artist. "b" shares only the title, "c"
    // only the artist, and "e" has the text "5" where the entry holds the number 5.
    std::vector<FoundSong> songs = {found("a", "Old", "R"), found("b", "Old", "Q"),
                                    found("c", "New", "R"), found("d", "Other", "X"),
                                    found("e", "5", "R")};
    mark_songs_already_there(songs, entries);
    std::vector<bool> there;
    for (const FoundSong& song : songs) {
        there.push_back(song.already_there);
        // Right after marking, a song is checked exactly when it is not already there.
        EXPECT_EQ(song.checked, !song.already_there) << song.folder;
    }
    EXPECT_EQ(there, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(id_texts(ids_of_checked(songs, entries)),
              (std::vector<std::string>{"-", "13", "14", "-", "15"}));

    // Ids follow the check marks, not `already_there`. With a checked and c unchecked, the checked
    // songs a, b and e take 13, 14 and 15 in song order.
    songs[0].checked = true;
    songs[2].checked = false;
    EXPECT_EQ(id_texts(ids_of_checked(songs, entries)),
              (std::vector<std::string>{"13", "14", "-", "-", "15"}));
    // With no stored entries the first id is 1000, so the three checked songs take 1000, 1001 and
    // 1002.
    EXPECT_EQ(id_texts(ids_of_checked(songs, json::Array{})),
              (std::vector<std::string>{"1000", "1001", "-", "-", "1002"}));
}

// The entry has 40 members with song_id first. title_ascii copies the title even when it is not
// ASCII. Slot 1 gives SPN_level 5 and slot 8 gives DPA_level 0. The unset slot 0 also gives
// SPB_level 0, volume is 100 and bga_filename is empty.
TEST(FoundSongs, ANewEntryHasTheFixedValuesAndWhatWasRead) {
    mde::editor::SongFromCharts song;
    song.title = "曲";
    song.genre = "G";
    song.artist = "R";
    song.levels[1] = 5;
    song.levels[8] = 0;
    const json::Value entry = new_song_entry(song, mde::editor::WholeNumber(1001));
    const json::Object& object = entry.as_object();
    ASSERT_EQ(object.size(), 40U);
    EXPECT_EQ(object[0].key(), "song_id");
    EXPECT_EQ(mde::editor::text_form(object.at("song_id")), "1001");
    EXPECT_EQ(object.at("title_ascii").as_string(), "曲");
    EXPECT_EQ(mde::editor::text_form(object.at("SPN_level")), "5");
    EXPECT_EQ(mde::editor::text_form(object.at("DPA_level")), "0");
    EXPECT_EQ(mde::editor::text_form(object.at("SPB_level")), "0");
    EXPECT_EQ(mde::editor::text_form(object.at("volume")), "100");
    EXPECT_EQ(object.at("bga_filename").as_string(), "");
}

// The stored maximum is 41, so A and C take 42 and 43. The unchecked B gets no entry and leaves no
// gap in the ids.
TEST(FoundSongs, OnlyTheCheckedSongsBecomeEntries) {
    std::vector<FoundSong> songs = {found("a", "A", "R"), found("b", "B", "R"),
                                    found("c", "C", "R")};
    songs[1].checked = false;
    const std::vector<json::Value> added =
        entries_of_checked(songs, json::parse(R"([{"song_id": 41}])").as_array());
    ASSERT_EQ(added.size(), 2U);
    EXPECT_EQ(added[0].as_object().at("title").as_string(), "A");
    EXPECT_EQ(mde::editor::text_form(added[0].as_object().at("song_id")), "42");
    EXPECT_EQ(added[1].as_object().at("title").as_string(), "C");
    EXPECT_EQ(mde::editor::text_form(added[1].as_object().at("song_id")), "43");
}

}  // namespace
