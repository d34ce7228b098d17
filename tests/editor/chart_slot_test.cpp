/*
 * Tests the helpers that place a chart in one of ten slots, five SP followed by five DP. The side
 * comes from #PLAYER, and the difficulty comes from #DIFFICULTY or from a difficulty word in the
 * bracketed end of the title or subtitle. The same file also tests the 0 to 99 level check.
 */
#include "editor/chart_slot.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using mde::editor::chart_slot;
using mde::editor::difficulty_from_word;
using mde::editor::level_from_text;
using mde::editor::trailing_bracket;
using Text = std::optional<std::string>;

// Accepted brackets include ASCII, full-width and lenticular pairs and dash pairs, and trailing
// ASCII or ideographic spaces are trimmed. Only the last bracket is cut. Nothing is returned when
// the stem or the inner part would be empty, or when no opening mark exists.
TEST(TrailingBracket, CutsTheLastBracketedPartOff) {
    const struct {
        std::string title;
        std::optional<std::string> stem, inner;
    } cases[] = {
        {"Song [ANOTHER]", "Song", "ANOTHER"},
        {"Song(HYPER)", "Song", "HYPER"},
        {"Song \u3010NORMAL\u3011", "Song", "NORMAL"},
        {"Song\u3000\uFF3BLIGHT\uFF3D", "Song", "LIGHT"},
        {"Song \uFF08SPA\uFF09 ", "Song", "SPA"},
        {"Song -ANOTHER-", "Song", "ANOTHER"},
        {"A (b) [c]", "A (b)", "c"},
        {"Re-Birth-", {}, {}},
        {"[ANOTHER]", {}, {}},
        {"Song []", {}, {}},
        {"Song", {}, {}},
        {"Song ]", {}, {}},
    };
    for (const auto& c : cases) {
        const auto cut = trailing_bracket(c.title);
        ASSERT_EQ(cut.has_value(), c.stem.has_value()) << c.title;
        if (cut) {
            EXPECT_EQ(cut->stem, *c.stem) << c.title;
            EXPECT_EQ(cut->inner, *c.inner) << c.title;
        }
    }
}

// Difficulties run from 0 to 4, with LIGHT counted like NORMAL. "ANOTHERS" and "HYPERION" show
// that a longer word does not match.
TEST(DifficultyWord, NamesTheDifficultyInAnyCaseAndWidth) {
    const struct {
        std::string text;
        std::optional<std::size_t> difficulty;
    } cases[] = {
        {"BEGINNER", 0},
        {"normal", 1},
        {"Light7", {}},
        {"LIGHT", 1},
        {"SP HYPER", 2},
        {"\uFF21\uFF2E\uFF2F\uFF34\uFF28\uFF25\uFF32", 3},  // ＡＮＯＴＨＥＲ
        {"\uFF41nother", 3},
        {"BLACK ANOTHER", 4},
        {"black\u3000another", 4},
        {"Leggendaria", 4},
        {"7keys_INSANE", 4},
        {"ANOTHERS", {}},
        {"HYPERION", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(difficulty_from_word(c.text), c.difficulty) << c.text;
    }
}

// The slot is the difficulty index plus 5 on the DP side. Player 3 with tag "4" gives 5 + 3 = 8. A
// tag that reads wins over a word, while tag "9" is out of range and falls back to the title's
// NORMAL, giving 1.
TEST(ChartSlot, TakesTheSideFromPlayerAndTheDifficultyFromItsTagOrAWord) {
    const struct {
        const char* name;
        Text player, difficulty, title, subtitle;
        std::optional<std::size_t> slot;
        std::string why_none;
    } cases[] = {
        {"SP by default", {}, "3", "T", {}, 2, ""},
        {"player 1, 2, 4 are SP", "2", "1", {}, {}, 0, ""},
        {"player 4", "4", "5", {}, {}, 4, ""},
        {"player 3 is DP", "3", "4", {}, {}, 8, ""},
        {"player with blanks", " 3 ", "2", {}, {}, 6, ""},
        {"unknown player", "5", "2", {}, {}, {}, "#PLAYER 5 が読めません"},
        {"tag before the word", {}, "2", "T [ANOTHER]", {}, 1, ""},
        {"word in the title's bracket", {}, {}, "T [ANOTHER]", {}, 3, ""},
        {"word in the subtitle", "3", {}, "T", "-LEGGENDARIA-", 9, ""},
        {"title word before the subtitle's", {}, {}, "T (HYPER)", "[BEGINNER]", 2, ""},
        {"word outside the bracket",
         {},
         {},
         "HYPER Song",
         {},
         {},
         "#DIFFICULTY も難易度の語もありません"},
        {"bad tag, word", {}, "9", "T [NORMAL]", {}, 1, ""},
        {"bad tag, no word",
         {},
         "x",
         "T",
         {},
         {},
         "#DIFFICULTY x が読めず、難易度の語もありません"},
    };
    for (const auto& c : cases) {
        const auto where = chart_slot(c.player, c.difficulty, c.title, c.subtitle);
        EXPECT_EQ(where.slot, c.slot) << c.name;
        EXPECT_EQ(where.why_none, c.why_none) << c.name;
    }
}

// Full-width digits and surrounding spaces are accepted, while signs, decimals, suffixes and
// anything above 99 are not.
TEST(ChartLevel, IsAWholeNumberFrom0To99) {
    const struct {
        std::string text;
        std::optional<int> level;
    } cases[] = {
        {"0", 0},    {"12", 12},  {" 7 ", 7}, {"99", 99},  {"\uFF11\uFF12", 12},
        {"100", {}}, {"120", {}}, {"-1", {}}, {"12+", {}}, {"?", {}},
        {"", {}},    {"1.5", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(level_from_text(c.text), c.level) << c.text;
    }
}

}  // namespace
