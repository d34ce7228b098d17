#include "editor/search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/song_list.hpp"
#include "json/reader.hpp"

namespace {

using mde::editor::search_key;

TEST(SearchKey, TrimsWhiteSpaceAndLowerCasesFully) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {" \t\u3000\n", ""},
        {"  ABC def  ", "abc def"},
        {"\u3000夜 Ａ\u3000", "夜 ａ"},  // full-width stays full-width
        {"ＡＢＣ", "ａｂｃ"},
        {"İ", "i\u0307"},
        {"ẞ", "ß"},
        {"STRASSE", "strasse"},
        {"ÀÉÎ", "àéî"},
        {"カタカナ ひらがな", "カタカナ ひらがな"},  // no kana folding
        {"ΑΣ", "ας"},                                // the final sigma in context
        {std::string("A\0B", 3), std::string("a\0b", 3)},
        {std::string("Ä\0Ö", 5), std::string("ä\0ö", 5)},
        {std::string("\0", 1), std::string("\0", 1)},  // NUL is no white space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search_key(c.text), c.expected) << c.text;
    }
}

TEST(SearchKey, ABrokenCharacterMatchesNothing) {
    // Halves of U+1F3B5 as the search field gives them when Tk's cursor split
    // the pair; whole characters beyond U+FFFF search as usual.
    const std::string texts[] = {"\xED\xA0\xBC",
                                 "A\xED\xA0\x80"
                                 "B",
                                 "🎵\xED\xBE\xB5", " \xED\xBF\xBF "};
    for (const std::string& text : texts) {
        EXPECT_EQ(search_key(text), std::nullopt) << text;
    }
    EXPECT_EQ(search_key(" 🎵Ａ "), "🎵ａ");
}

TEST(SearchKey, ABrokenSearchFindsNoEntryEvenOneHoldingTheSameHalf) {
    // A file may hold a lone surrogate as an escape; the list shows it, but a
    // search with a broken character takes nothing and fails nothing.
    const json::Array entries = json::parse(R"({"data": [
        {"song_id": 1, "title": "\ud83cSong"},
        {"song_id": 2, "title": "🎵Song"}]})")
                                    .as_object()
                                    .at("data")
                                    .as_array();
    EXPECT_EQ(mde::editor::list_positions(entries, "\xED\xA0\xBC", "song_id_asc"),
              std::vector<std::size_t>{});
    EXPECT_EQ(mde::editor::list_positions(entries, "🎵", "title_昇順"), std::vector<std::size_t>{1});
}

TEST(MatchText, JoinsIdTitleAndArtistByTheirTextForms) {
    struct Case {
        const char* entry;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"artist": "A", "song_id": 1001, "title": "夜", "genre": "g"})", "1001 夜 A"},
        {R"({"song_id": "007", "title": 1.5})", "007 1.5 "},
        {R"({"title": null, "artist": [1, "x"]})", " null [1, \"x\"]"},
        {"{}", "  "},
    };
    for (const Case& c : cases) {
        std::string text = "kept:";
        mde::editor::append_match_text(text, json::parse(c.entry).as_object());
        EXPECT_EQ(text, "kept:" + c.expected);
    }
}

}  // namespace
