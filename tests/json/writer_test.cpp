/*
 * Checks what the JSON writer puts out: the text forms of numbers, which bytes of a text are
 * escaped, how nested values are laid out line by line, and how lone surrogates are written. Most
 * cases go through `written`, which calls `json::to_text` once. The surrogate test also parses
 * each result with `json::parse` and expects the starting value back, so it holds the writer and
 * reader to each other. The last test drives `json::Writer` itself over a sink: `value()` and then
 * `flush()`, with the full text checked only after the flush.
 */
#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

using json::Array;
using json::Object;
using json::Value;

// Pins an indent of four spaces and LF line ends, so every nested expectation in this file indents
// by four per level.
std::string written(const Value& value) {
    return json::to_text(value, 4, "\n");
}

// A double in the middle range keeps a decimal point, and a whole double gets ".0" (100.0, 1e15);
// from 1e16 up and from 1e-05 down, it takes the exponent form, with a sign and at least two
// exponent digits ("2.5e-05"). Integers, including ones made from digits beyond 64 bits, never get
// ".0". For 0.1 + 0.2, the test expects the shortest digits that read back as the same double.
TEST(Writer, WritesNumbersInTheirFixedForms) {
    struct Case {
        Value value;
        const char* expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {1e16, "1e+16"},
        {2.5e-05, "2.5e-05"},
        {1.5e300, "1.5e+300"},
        {-1.25e-300, "-1.25e-300"},
        {100.0, "100.0"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-05, "1e-05"},
        {0.5, "0.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {123.456, "123.456"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {0, "0"},
        {-5, "-5"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {Value::integer_from_digits("123456789012345678901234567890"),
         "123456789012345678901234567890"},
        {Value::integer_from_digits("-98765432109876543210"), "-98765432109876543210"},
    };
    // Each case's value is written alone, so a number is never followed by a comma or line end
    // here.
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.value), c.expected);
    }
}

// Short whole numbers take shortcuts of their own: each side of every
// length, and both signs, agree with the standard library.
TEST(Writer, WritesWholeNumbersOfEveryLength) {
    // The minimum is pushed by hand because it has no positive counterpart: the loop below negates
    // every number it adds.
    std::vector<std::int64_t> numbers = {std::numeric_limits<std::int64_t>::max(),
                                         std::numeric_limits<std::int64_t>::min()};
    // The bound stops `power` at 10^17, since 10^18 exceeds max / 10, so `power *= 10` never
    // overflows. With 10 * power - 1, that reaches 999...9 with 18 digits; the two limits pushed
    // above cover 19 digits.
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10;
         power *= 10) {
        // For each digit count, this gives the largest number one digit shorter (power - 1), the
        // smallest and next-smallest numbers of that length, and the largest (10 * power - 1).
        // With power 1, that is 0, 1, 2 and 9.
        for (std::int64_t n : {power - 1, power, power + 1, 10 * power - 1}) {
            numbers.push_back(n);
            numbers.push_back(-n);
        }
    }
    // A spread of small values: 0, 37, 74 and so on up to 9990.
    for (std::int64_t n = 0; n < 10000; n += 37) {
        numbers.push_back(n);
    }
    for (std::int64_t n : numbers) {
        EXPECT_EQ(written(Value(n)), std::to_string(n));
    }
}

TEST(Writer, EscapesOnlyWhatTheTableEscapes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a\"b", R"("a\"b")"},
        {"a\\b", R"("a\\b")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x0b", R"("\u000b")"},
        {"\x1b", R"("\u001b")"},
        {"\x1f", R"("\u001f")"},
        {"a/b", R"("a/b")"},
        {"\x7f", "\"\x7f\""},
        {"曲", "\"曲\""},
        {"\u2028\u2029", "\"\u2028\u2029\""},
        {"\U0001F3B5", "\"\U0001F3B5\""},
        {"한글 텍스트", "\"한글 텍스트\""},    // lead byte 0xED, not a surrogate
        {"\xED\x9F\xBF", "\"\xED\x9F\xBF\""},  // U+D7FF, the last character before them
        {"", "\"\""},
        // Escapes in every position of the eight-byte words the writer scans.
        {"0123456\"89abcdef\n", R"("0123456\"89abcdef\n")"},
        {"\t1234567\t", R"("\t1234567\t")"},
        {"long text with\ta tab past the first word",
         R"("long text with\ta tab past the first word")"},
    };
    for (const Case& c : cases) {
        // Streams the expected text on failure, since the raw control bytes in `c.text` would not
        // show.
        EXPECT_EQ(written(Value(c.text)), c.expected) << c.expected;
        // Member names are texts like any other.
        EXPECT_EQ(written(Value(Object{{c.text, 1}})), "{\n    " + c.expected + ": 1\n}");
    }
}

// Each array item or object member stands on its own line, indented by depth times the indent,
// with ": " after a name. An empty {} or [] stays on one line, and no line end follows the last
// bracket.
TEST(Writer, LaysOutNestedValuesOneItemALine) {
    const Value value(Object{{"a", Array{1, Object{}, Array{}}},
                             {"b", Object{{"c", nullptr}, {"d", Array{true, false}}}},
                             {"e", "x"}});
    EXPECT_EQ(json::to_text(value, 2, "\n"),
              "{\n"
              "  \"a\": [\n"
              "    1,\n"
              "    {},\n"
              "    []\n"
              "  ],\n"
              "  \"b\": {\n"
              "    \"c\": null,\n"
              "    \"d\": [\n"
              "      true,\n"
              "      false\n"
              "    ]\n"
              "  },\n"
              "  \"e\": \"x\"\n"
              "}");
    // The line-end string goes in verbatim, so "\r\n" appears between each pair of lines.
    EXPECT_EQ(json::to_text(Value(Array{1, 2}), 4, "\r\n"), "[\r\n    1,\r\n    2\r\n]");
    // An empty object and a bare null contain no line end, so whatever line end this two-argument
    // form uses never shows.
    EXPECT_EQ(json::to_text(Value(Object{}), 4), "{}");
    EXPECT_EQ(json::to_text(Value(nullptr), 4), "null");
}

// After the loop, the 1 sits inside 100 arrays. It must be indented by 100 * 4 = 400 spaces, and
// the bracket closing its array at depth 99 by 396. That shows the indent is not capped at some
// depth.
TEST(Writer, IndentsDeepLevelsInFull) {
    Value value(1);
    for (int i = 0; i < 100; ++i) {
        value = Value(Array{std::move(value)});
    }
    const std::string text = written(value);
    EXPECT_NE(text.find("\n" + std::string(400, ' ') + "1\n" + std::string(396, ' ') + "]"),
              std::string::npos);
    // The outermost bracket closes at column zero, with no line end after it.
    EXPECT_TRUE(text.ends_with("\n]"));
}

// A lone surrogate has no UTF-8 form: it is written as the escape it was
// read from, with lower-case digits, wherever a text stands.
TEST(Writer, WritesALoneSurrogateAsItsLowerCaseEscape) {
    struct Case {
        Value value;
        const char* expected;
    };
    // These are the three-byte forms of surrogate code points. A Value holds them as bytes, and
    // the writer must turn them back into escapes.
    const std::string high = "\xED\xA0\xBC";  // U+D83C
    const std::string low = "\xED\xBF\xBF";   // U+DFFF
    const std::vector<Case> cases = {
        {Value("X" + high + "Y"), R"("X\ud83cY")"},
        {Value(low), R"("\udfff")"},
        {Value(low + high), R"("\udfff\ud83c")"},
        {Value("\xED\x9F\xBF"), "\"\xED\x9F\xBF\""},  // U+D7FF is a character
        {Value("long text before it " + high + "\t" + high),
         R"("long text before it \ud83c\t\ud83c")"},
        {Value(Object{{"k" + low, 1}}), "{\n    \"k\\udfff\": 1\n}"},
        {Value(Array{"ok", Array{1, high}}),
         "[\n    \"ok\",\n    [\n        1,\n        \"\\ud83c\"\n    ]\n]"},
    };
    for (const Case& c : cases) {
        const std::string text = written(c.value);
        EXPECT_EQ(text, c.expected);
        // Reading the escape back must give the same bytes, so writing and parsing a lone
        // surrogate loses nothing.
        EXPECT_EQ(json::parse(text), c.value) << text;
    }
}

TEST(Writer, StreamsThroughASmallBufferWithTheSameText) {
    // Quotes, LFs and three-byte characters are spread through 3000 characters, so escapes and
    // multi-byte characters fall across chunk borders.
    std::string long_text;
    for (int i = 0; i < 3000; ++i) {
        long_text += (i % 97 == 0) ? "\"" : (i % 89 == 0) ? "\n" : (i % 7 == 0) ? "曲" : "a";
    }
    Array items;
    for (int i = 0; i < 50; ++i) {
        // i / 8.0 gives values such as 0.125 and 6.125, which doubles hold exactly, so their text
        // is fixed.
        items.push_back(Object{{"text", long_text}, {"n", i}, {"f", i / 8.0}});
    }
    const Value value(std::move(items));

    struct CountingSink : json::Sink {
        void write(std::string_view chunk) override {
            text.append(chunk);
            largest = std::max(largest, chunk.size());
        }
        std::string text;
        std::size_t largest = 0;
    } sink;
    // The last argument bounds each chunk handed to the sink, as the check after `value()`
    // expects.
    json::Writer writer(sink, 4, "\n", 1000);
    writer.value(value, 0);
    // The check runs before `flush()`: chunks sent while writing must already keep within the
    // bound.
    EXPECT_LE(sink.largest, 1000u);
    writer.flush();
    // Text streamed in chunks of at most 1000 bytes must equal what `to_text` gives in one piece.
    EXPECT_EQ(sink.text, written(value));
}

}  // namespace
