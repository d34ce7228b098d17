#include "editor/match_texts.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

using mde::editor::MatchTexts;
using Positions = std::vector<std::size_t>;

// Texts that end and begin alike ("…xy" then "12 …"), upper case, kana, a
// missing member, and one entry whose key stands twice.
const json::Array& fixture() {
    static const json::Array entries = json::parse(R"([
        {"song_id": 11, "title": "Ab", "artist": "xy"},
        {"song_id": 12, "title": "夜明け", "artist": "XY"},
        {"title": "ab ab"},
        {"song_id": 13, "title": "", "artist": "Σ"},
        {"song_id": 1, "title": "ｆｕｌｌ"}
    ])")
                                           .as_array();
    return entries;
}

// What a look at each text on its own finds.
Positions one_by_one(const MatchTexts& texts, std::string_view key) {
    Positions found;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts.text(i).find(key) != std::string_view::npos) {
            found.push_back(i);
        }
    }
    return found;
}

TEST(MatchTexts, HoldsEachEntrysLowerCasedMatchText) {
    const MatchTexts texts(fixture());
    const std::vector<std::string> expected = {"11 ab xy", "12 夜明け xy", " ab ab ", "13  σ",
                                               "1 ｆｕｌｌ "};
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texts.text(i), expected[i]) << i;
    }
    EXPECT_GE(texts.bytes(), std::string_view("11 ab xy12 夜明け xy").size());
}

// The whole-buffer look finds what the look at each text finds: no run that
// crosses from one text into the next ("xy" + "12" holds "y1"), and an entry
// once however often it holds the key.
TEST(MatchTexts, FindsAKeyWithinOneTextOnly) {
    const MatchTexts texts(fixture());
    const std::vector<std::string> keys = {"y1", "xy", "ab", "1",  "12",  "夜",    "け x",
                                           " ",  "σ",  "ｆ", "zz", "y12", "ab ab "};
    for (const std::string& key : keys) {
        EXPECT_EQ(texts.holding(key), one_by_one(texts, key)) << key;
    }
    EXPECT_EQ(texts.holding("y1"), Positions{});
    EXPECT_EQ(texts.holding("ab"), (Positions{0, 2}));
}

TEST(MatchTexts, LooksAmongTheGivenPositionsInTheirOrder) {
    const MatchTexts texts(fixture());
    EXPECT_EQ(texts.holding("xy", Positions{4, 1, 0}), (Positions{1, 0}));
    EXPECT_EQ(texts.holding("ab", Positions{}), Positions{});
}

TEST(MatchTexts, HoldsNothingForNoEntries) {
    const MatchTexts texts(json::Array{});
    EXPECT_EQ(texts.size(), 0u);
    EXPECT_EQ(texts.holding("a"), Positions{});
}

TEST(MatchTexts, RefusesAnElementThatIsNoObject) {
    try {
        MatchTexts texts(json::parse(R"([{"title": "a"}, 7])").as_array());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "data[1] is a whole number, not an object");
    }
}

}  // namespace
