#include "editor/unicode_text.hpp"

#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "support/utf8.hpp"

namespace {

using mde::editor::lower_case;

// ICU's full lower-case mapping of the root locale, asked directly.
std::string icu_lower_case(const std::string& text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0,
                              icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                              sink, nullptr, status);
    EXPECT_FALSE(U_FAILURE(status)) << text;
    return out;
}

// Most texts are lower-cased without ICU's case mapping: every character of
// the Basic Multilingual Plane, alone and between letters that change (the
// final sigma looks at its neighbours), comes out as ICU's own mapping
// gives it.
TEST(LowerCase, GivesIcusMappingForEveryCharacterOfTheBasicPlane) {
    int differing = 0;
    for (UChar32 c = 1; c < 0x10000 && differing < 10; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string alone;
        mde::append_utf8(static_cast<char32_t>(c), alone);
        for (const std::string& text : {alone, "a" + alone + "b", "Α" + alone + "Σ", "Σ" + alone}) {
            if (lower_case(text) != icu_lower_case(text)) {
                ADD_FAILURE() << "U+" << std::hex << c;
                ++differing;
            }
        }
    }
}

TEST(LowerCase, KeepsBytesThatAreNoUtf8AsTheyAre) {
    const std::vector<std::string> texts = {
        "\xed\xa0\x80",  // a lone surrogate
        "夜\xed\xb0\x80"
        "A",                      // another, after kana and before a letter
        "\xe3\x81",               // a cut sequence
        "\xe0\x80\x80",           // an overlong one
        std::string("A\0夜", 5),  // NUL
        "ÀΣ夜明けＡ",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(lower_case(text), icu_lower_case(text)) << text;
    }
}

}  // namespace

namespace {

// Whether a text is only white space agrees with ICU for every character of
// the Basic Multilingual Plane, alone, twice, and after white space; bytes
// that are no UTF-8 are never white space.
TEST(WhiteSpaceOnly, AgreesWithIcuForEveryCharacterOfTheBasicPlane) {
    using mde::editor::is_white_space_only;
    for (UChar32 c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string alone;
        mde::append_utf8(static_cast<char32_t>(c), alone);
        const bool white = u_isUWhiteSpace(c) != 0;
        EXPECT_EQ(is_white_space_only(alone), white) << "U+" << std::hex << c;
        EXPECT_EQ(is_white_space_only(alone + alone), white) << "U+" << std::hex << c;
        EXPECT_EQ(is_white_space_only(" \u3000\t" + alone), white) << "U+" << std::hex << c;
    }
    EXPECT_TRUE(is_white_space_only(""));
    EXPECT_FALSE(is_white_space_only("\U0001F3B5"));  // beyond the plane: ICU asked
    for (const char* broken : {"\xed\xa0\x80", " \xe3\x81", "\xff", "\xe0\x80\x80"}) {
        EXPECT_FALSE(is_white_space_only(broken)) << broken;
        EXPECT_EQ(is_white_space_only(broken), mde::editor::trim_white_space(broken).empty())
            << broken;
    }
}

}  // namespace
