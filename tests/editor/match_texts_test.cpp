#include "editor/match_texts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

// Many texts of every length, their bytes drawn from a few letters and kana
// so that keys stand often, near the ends of texts and across them: the
// look through the whole buffer, sixteen places at a time, finds what the
// look at each text finds, for keys of one to seven bytes.
TEST(MatchTexts, FindsEveryKeyAmongManyTextsOfEveryLength) {
    const std::vector<std::string> pieces = {"a", "b", "夜", "明", "1", " ", "ab"};
    json::Array entries;
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245 + 12345;
        return (state >> 16) % pieces.size();
    };
    for (int i = 0; i < 400; ++i) {
        std::string title;
        for (int length = i % 23; length > 0; --length) {
            title += pieces[next()];
        }
        entries.push_back(
            json::Object{{"song_id", json::Value(i % 50)}, {"title", json::Value(title)}});
    }
    const MatchTexts texts(entries);
    const std::vector<std::string> keys = {"a",   "ab",     "ba",    "夜",   "夜明", "明夜",
                                           "1 ",  " 1",     "a 1",   "b 2",  "夜a",  "ab ab",
                                           "bab", "夜明夜", "11 ab", "4 a夜"};
    for (const std::string& key : keys) {
        EXPECT_EQ(texts.holding(key), one_by_one(texts, key)) << key;
    }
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
