/*
 * Checks `song_from_charts`, which merges a folder's chart facts into one song: a title, genre and
 * artist, ten level slots (five SP, then five DP) and reports. `chart` builds an SP chart and `dp`
 * turns it into DP. `levels` prints the slots, and each case lists the texts, levels and reports
 * it expects, before the final bga_filename report.
 */
#include "editor/song_from_charts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using mde::editor::ChartFacts;
using mde::editor::song_from_charts;
using mde::editor::SongFromCharts;

// A chart of the usual kind: SP unless `player`, with its difficulty tag.
ChartFacts chart(std::string file, std::optional<std::string> difficulty,
                 std::optional<std::string> level, std::optional<std::string> title = "Song",
                 std::optional<std::string> genre = "Genre",
                 std::optional<std::string> artist = "Artist") {
    // `player` stays unset, which the cases treat as SP.
    ChartFacts facts;
    facts.file_name = std::move(file);
    facts.difficulty = std::move(difficulty);
    facts.playlevel = std::move(level);
    facts.title = std::move(title);
    facts.genre = std::move(genre);
    facts.artist = std::move(artist);
    return facts;
}

// Player "3" moves a chart to the DP slots. In the "#PLAYER 3" case, difficulties 2 and 4 land in
// DP slots 6 and 8.
ChartFacts dp(ChartFacts facts) {
    facts.player = "3";
    return facts;
}

// The ten levels as "SP / DP", "-" for one unset: "- 3 7 - - / - - - - -".
std::string levels(const SongFromCharts& song) {
    // Slot 5 begins the DP half and is preceded by " / ".
    std::string out;
    for (std::size_t slot = 0; slot < song.levels.size(); ++slot) {
        out += slot == 0 ? "" : slot == 5 ? " / " : " ";
        out += song.levels[slot] ? std::to_string(*song.levels[slot]) : "-";
    }
    return out;
}

// One folder's charts and the title, genre, artist, levels and reports that are expected from
// them.
struct ChartSetCase {
    const char* name;
    std::vector<ChartFacts> charts;
    std::string title, genre, artist, levels;
    // Reports besides the "bga_filename が空です" that every song has.
    std::vector<std::string> reports;
};

TEST(SongFromCharts, MakesOneSongOfAFolderOfCharts) {
    // Difficulty 1 to 5 fill SP slots 0 to 4, as "2 5 9 11 12" shows. Without #DIFFICULTY, a
    // bracketed word ending the title ([HYPER], （HYPER）, 【ANOTHER】) picks the slot and is dropped
    // from the title. When titles differ beyond such a word, the lowest slot's title wins: "Song
    // Y" in slot 1.
    const ChartSetCase cases[] = {
        {"agreeing titles",
         {chart("a.bms", "1", "2"), chart("b.bms", "2", "5"), chart("c.bms", "3", "9"),
          chart("d.bms", "4", "11"), chart("e.bms", "5", "12")},
         "Song",
         "Genre",
         "Artist",
         "2 5 9 11 12 / - - - - -",
         {}},
        {"bracketed difficulty suffixes, no #DIFFICULTY",
         {chart("n.bme", {}, "4", "Song [NORMAL]"), chart("h.bme", {}, "8", "Song [HYPER]"),
          chart("a.bme", {}, "11", "Song [ANOTHER]")},
         "Song",
         "Genre",
         "Artist",
         "- 4 8 11 - / - - - - -",
         {}},
        {"full-width brackets and a plain title",
         {chart("1.bms", "2", "3", "Song"), chart("2.bms", {}, "7", "Song\uFF08HYPER\uFF09"),
          chart("3.bms", {}, "10", "Song \u3010ANOTHER\u3011")},
         "Song",
         "Genre",
         "Artist",
         "- 3 7 10 - / - - - - -",
         {}},
        {"titles that differ beyond a bracket: the lowest slot's",
         {chart("a.bms", "3", "9", "Song X"), chart("b.bms", "2", "5", "Song Y")},
         "Song Y",
         "Genre",
         "Artist",
         "- 5 9 - - / - - - - -",
         {}},
        {"difficulty from the subtitle",
         {[] {
             // The difficulty word comes only from the subtitle here: the title has none and
             // #DIFFICULTY is unset.
             ChartFacts facts = chart("x.bms", {}, "6");
             facts.subtitle = "[HYPER]";
             return facts;
         }()},
         "Song",
         "Genre",
         "Artist",
         "- - 6 - - / - - - - -",
         {}},
        {"#PLAYER 3",
         {dp(chart("a.bms", "2", "6")), dp(chart("b.bms", "4", "12")), chart("c.bms", "4", "11")},
         "Song",
         "Genre",
         "Artist",
         "- - - 11 - / - 6 - 12 -",
         {}},
        {"missing #DIFFICULTY without a word",
         {chart("a.bms", "2", "5"), chart("odd.bms", {}, "7")},
         "Song",
         "Genre",
         "Artist",
         "- 5 - - - / - - - - -",
         {"odd.bms: どの譜面か分かりません（#DIFFICULTY も難易度の語もありません）"}},
        {"odd levels",
         {chart("a.bms", "1", "12+"), chart("b.bms", "2", "?"), chart("c.bms", "3", "120"),
          chart("d.bms", "4", " 10 "), chart("e.bms", "5", {})},
         "Song",
         "Genre",
         "Artist",
         "- - - 10 - / - - - - -",
         {"a.bms: SPB の #PLAYLEVEL 12+ は 0〜99 の整数ではありません",
          "b.bms: SPN の #PLAYLEVEL ? は 0〜99 の整数ではありません",
          "c.bms: SPH の #PLAYLEVEL 120 は 0〜99 の整数ではありません",
          "e.bms: SPL の #PLAYLEVEL がありません"}},
        {"two charts for one slot: the first by name takes it",
         {chart("z.bms", "3", "9", "Song", "G2", "A2"), chart("m.bms", "3", "8")},
         "Song",
         "Genre",
         "Artist",
         "- - 8 - - / - - - - -",
         {"z.bms: SPH は m.bms が先に取りました"}},
        {"genre and artist by majority",
         {chart("a.bms", "1", "1", "Song", "Rare", "Solo"), chart("b.bms", "2", "2"),
          chart("c.bms", "3", "3", "Song", "Genre", "Other"), chart("d.bms", "4", "4")},
         "Song",
         "Genre",
         "Artist",
         "1 2 3 4 - / - - - - -",
         {}},
        {"a tie goes to the lowest slot",
         {chart("a.bms", "4", "1", "Song", "G-A", "R-A"),
          chart("b.bms", "2", "2", "Song", "G-N", "R-N")},
         "Song",
         "G-N",
         "R-N",
         "- 2 - 1 - / - - - - -",
         {}},
        {"unreadable chart, no title, no texts at all",
         {chart("a.bms", "2", "5", {}, {}, {}),
          [] {
              // A chart that could not be read adds only its read error report. With a.bms having
              // no texts, title, genre and artist stay empty and each gets its own report.
              ChartFacts facts;
              facts.file_name = "b.bms";
              facts.read_error = "cannot read: b.bms: Input/output error";
              return facts;
          }()},
         "",
         "",
         "",
         "- 5 - - - / - - - - -",
         {"b.bms: 読めません（cannot read: b.bms: Input/output error）", "タイトルがありません",
          "ジャンルがありません", "アーティストがありません"}},
        {"no chart in a slot: the texts still come from the charts",
         {chart("b.bms", {}, "1", "Two"), chart("a.bms", {}, "1", "One")},
         "One",
         "Genre",
         "Artist",
         "- - - - - / - - - - -",
         {"a.bms: どの譜面か分かりません（#DIFFICULTY も難易度の語もありません）",
          "b.bms: どの譜面か分かりません（#DIFFICULTY も難易度の語もありません）"}},
    };
    for (const ChartSetCase& c : cases) {
        const SongFromCharts song = song_from_charts(c.charts);
        // With no slot filled, the title still comes from the charts, from the first by file name:
        // "One" from a.bms.
        EXPECT_EQ(song.title, c.title) << c.name;
        // Genre and artist go by majority over the charts, such as "Genre" three times against
        // "Rare" once. A tie goes to the lowest slot, so slot 1's G-N beats slot 3's G-A.
        EXPECT_EQ(song.genre, c.genre) << c.name;
        EXPECT_EQ(song.artist, c.artist) << c.name;
        // Among the odd levels, " 10 " is read as 10. "12+", "?" and "120" fall outside the whole
        // numbers 0 to 99 and leave their slots unset, each with a report.
        EXPECT_EQ(levels(song), c.levels) << c.name;
        std::vector<std::string> expected = c.reports;
        expected.push_back("bga_filename が空です");
        // Reports are compared in order: per-file reports by file name, then the missing texts,
        // then bga_filename last.
        EXPECT_EQ(song.reports, expected) << c.name;
    }
}

}  // namespace
