/*
 * Checks the two readers of whole numbers and the NotAWholeNumber error they throw.
 * whole_number_from_text takes an optional sign, decimal digits of any script, single underscores
 * between digits and surrounding white space. It returns a WholeNumber of any size whose text has
 * no leading zeros, no plus and no sign on zero. whole_number_from_value truncates JSON numbers
 * toward zero, maps true and false to 1 and 0, reads texts by the text rules and refuses
 * everything else, with a message that names the place when one is given.
 */
#include "editor/whole_number_reading.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

using mde::editor::NotAWholeNumber;
using mde::editor::whole_number_from_text;
using mde::editor::whole_number_from_value;

TEST(WholeNumberFromText, ReadsSignedDecimalDigitsOfAnyScript) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The cases past the int64 limits check that no size is refused and that digits beyond 64 bits
    // survive unchanged.
    const std::vector<Case> cases = {
        {"12", "12"},
        {"１２", "12"},
        {"٣٤", "34"},  // Arabic-Indic digits
        {"+5", "5"},
        {"-5", "-5"},
        {"-0", "0"},
        {"+0", "0"},
        {"007", "7"},
        {"1_000", "1000"},
        {"1_0_0", "100"},
        {"１_０", "10"},
        {" 42 ", "42"},
        {"\u3000４２\u3000", "42"},
        {"\t-3\r\n", "-3"},
        {"\u00a07\u2003", "7"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "9223372036854775808"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-000123456789012345678901234567890", "-123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole_number_from_text(c.text).text(), c.expected) << c.text;
    }
}

TEST(WholeNumberFromText, RefusesEverythingElse) {
    // An underscore must stand between two digits and a sign must be directly followed by a digit.
    // A digit that is not decimal, such as a superscript, is refused, and so is a full-width sign,
    // even though full-width digits are accepted.
    const std::vector<std::string> refused = {
        "",
        "   ",
        "7.0",
        "abc",
        "1 2",
        "_1",
        "1_",
        "1__0",
        "+_1",
        "-_1",
        "+",
        "-",
        "--1",
        "+-1",
        "- 1",
        "1e3",
        "0x10",
        "１２．０",
        "²",  // a digit, but not a decimal one
        "Ⅻ",  // a number, but a letter-like one
        "＋１",
        "\xED\xA0\x80",  // a lone surrogate
        std::string("1\0", 2),
    };
    for (const std::string& text : refused) {
        EXPECT_THROW(whole_number_from_text(text), NotAWholeNumber) << text;
    }
}

TEST(WholeNumberFromValue, TruncatesNumbersAndReadsTextsAndTruthValues) {
    struct Case {
        const char* json;
        std::string expected;
    };
    // Doubles are cut toward zero, so -1.9 gives -1 and -0.5 gives 0 with no sign. A large double
    // is written out from its exact binary value, which for 1.5e30 is not 15 followed by zeros.
    const std::vector<Case> cases = {
        {"5", "5"},
        {"-5", "-5"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-123456789012345678901234567890", "-123456789012345678901234567890"},
        {"1.9", "1"},
        {"-1.9", "-1"},
        {"-0.5", "0"},
        {"7.0", "7"},
        {"1e20", "100000000000000000000"},
        {"-1e20", "-100000000000000000000"},
        {"9223372036854775808.0", "9223372036854775808"},
        {"1.5e30", "1499999999999999889089448902656"},  // the double's own digits
        {"true", "1"},
        {"false", "0"},
        {"\"１２\"", "12"},
        {"\" -7 \"", "-7"},
        {"\"1_000\"", "1000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole_number_from_value(json::parse(c.json)).text(), c.expected) << c.json;
    }
}

TEST(WholeNumberFromValue, RefusesWhatIsNoNumber) {
    for (const char* text :
         {"NaN", "Infinity", "-Infinity", "null", "[]", "[1]", "{}", "\"7.0\"", "\"abc\""}) {
        EXPECT_THROW(whole_number_from_value(json::parse(text)), NotAWholeNumber) << text;
    }
}

TEST(WholeNumberFromValue, NamesThePlaceAndShowsTheValue) {
    struct Case {
        json::Value value;
        std::string where;
        std::string message;
    };
    // The value is shown in its one-line form, wrapped in quotes. A text of 100 or 61 characters
    // is cut to its first 40 and given an ellipsis. Bytes that are no UTF-8 show as the
    // replacement character, although text_form itself keeps them.
    const std::vector<Case> cases = {
        {"abc", "data[12].song_id", "data[12].song_id: 'abc' is not a whole number"},
        {"abc", "", "'abc' is not a whole number"},
        {std::numeric_limits<double>::quiet_NaN(), "data[0].song_id",
         "data[0].song_id: 'NaN' is not a whole number"},
        {json::parse("[1, \"a\"]"), "x", "x: '[1, \"a\"]' is not a whole number"},
        {nullptr, "x", "x: 'null' is not a whole number"},
        {std::string(100, 'z'), "x", "x: '" + std::string(40, 'z') + "…' is not a whole number"},
        {std::string(60, 'z') + "夜", "x",
         "x: '" + std::string(40, 'z') + "…' is not a whole number"},
        {"ab\xED\xA0\x80", "x", "x: 'ab\uFFFD' is not a whole number"},
    };
    for (const Case& c : cases) {
        try {
            whole_number_from_value(c.value, c.where);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const NotAWholeNumber& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(WholeNumberFromText, NamesThePlace) {
    try {
        whole_number_from_text("1__0", "song_id");
        ADD_FAILURE() << "no error";
    } catch (const NotAWholeNumber& error) {
        EXPECT_STREQ(error.what(), "song_id: '1__0' is not a whole number");
    }
}

}  // namespace
