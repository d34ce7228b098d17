#include "editor/search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {"A\xED\xA0\x80"
         "B",
         "a\xED\xA0\x80"
         "b"},
        {"Ä\xED\xA0\x80Ö", "ä\xED\xA0\x80ö"},
        {std::string("A\0B", 3), std::string("a\0b", 3)},
        {std::string("Ä\0Ö", 5), std::string("ä\0ö", 5)},
        {std::string("\0", 1), std::string("\0", 1)},  // NUL is no white space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search_key(c.text), c.expected) << c.text;
    }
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
