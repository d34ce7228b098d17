/*
 * Tests json::parse on texts in memory, and json::parse_file and json::Parser on a
 * json::LineChunkFile that hands over a file in pieces. The text cases cover each kind of value,
 * repeated names, the depth and digit limits, and the whole what() of each refusal with its line
 * and column. The ReaderFile fixture writes the bytes to data.json in a temporary directory and
 * reads them back at chosen piece sizes; the value and the error place must not depend on the
 * size. A byte that is not UTF-8 is reported even when a syntax error stands before it, in memory
 * and in a later piece alike.
 */
#include "json/reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "json/line_chunks.hpp"
#include "json/parser.hpp"
#include "support/paths.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Object;
using json::Value;

// Expected for out-of-range exponents and for the Infinity token.
const double kInfinity = std::numeric_limits<double>::infinity();

// A text and the value parse must give for it, matched by Value equality.
struct ValueCase {
    std::string text;
    Value expected;
};

TEST(Reader, ReadsEachKindOfValue) {
    // Whole numbers within int64 compare as ints; int64 max + 1 and beyond compare only as digits
    // from integer_from_digits. The whole number -0 equals 0, while -0.0 stays a negative double.
    // Exponents past the double range give infinity or a signed zero. The NaN case passes only if
    // Value equality holds NaN equal to NaN.
    const std::vector<ValueCase> cases = {
        {"null", Value(nullptr)},
        {" \t\r\ntrue ", Value(true)},
        {"false", Value(false)},
        {"0", Value(0)},
        {"-0", Value(0)},
        {"-42", Value(-42)},
        {"-9223372036854775808", Value(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775808", Value::integer_from_digits("9223372036854775808")},
        {"123456789012345678901234567890",
         Value::integer_from_digits("123456789012345678901234567890")},
        {"-123456789012345678901234567890",
         Value::integer_from_digits("-123456789012345678901234567890")},
        {"1.50", Value(1.5)},
        {"1E2", Value(100.0)},
        {"-0.0", Value(-0.0)},
        {"2.5e-05", Value(2.5e-05)},
        {"0.1", Value(0.1)},
        {"1.7976931348623157e308", Value(1.7976931348623157e308)},
        {"4.9e-324", Value(4.9e-324)},  // subnormal: a value, not out of range
        {"2.2250738585072011e-308", Value(2.2250738585072011e-308)},
        {"1e400", Value(kInfinity)},
        {"-1e400", Value(-kInfinity)},
        {"1e-400", Value(0.0)},
        {"-1e-400", Value(-0.0)},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000001e-10",
         Value(0.0)},
        {"NaN", Value(std::numeric_limits<double>::quiet_NaN())},
        {"Infinity", Value(kInfinity)},
        {"-Infinity", Value(-kInfinity)},
        {R"("")", Value("")},
        {R"("\"\\\/\b\f\n\r\t")", Value("\"\\/\b\f\n\r\t")},
        {R"("\u3042\u00e9\u00E9")", Value("あéé")},
        {R"("曲 / ♪")", Value("曲 / ♪")},
        {R"("\ud83c\udfb5")", Value("\xF0\x9F\x8E\xB5")},
        {R"("\u0000")", Value(std::string_view("\0", 1))},
        // Surrogates that do not pair stay lone code points, in their
        // three-byte form.
        {R"("\ud800")", Value("\xED\xA0\x80")},
        {R"("\udc00\ud800x")", Value("\xED\xB0\x80\xED\xA0\x80x")},
        {R"("\ud800\u0041")", Value("\xED\xA0\x80"
                                    "A")},
        {R"("\ud800\n")", Value("\xED\xA0\x80\n")},
        {"[]", Value(Array{})},
        {"{}", Value(Object{})},
        {R"([1, [2, {}], {"a": []}])",
         Value(Array{1, Value(Array{2, Value(Object{})}), Value(Object{{"a", Value(Array{})}})})},
        {"{\r\n\t\"b\" :1 ,\"a\":\"x\"}", Value(Object{{"b", 1}, {"a", "x"}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::parse(c.text), c.expected) << c.text;
    }
}

// A repeat takes the last value but keeps the first place. Nested objects settle their own
// repeats, so the inner {"a": 3, "a": 4} becomes {"a": 4} before it replaces the value 2.
TEST(Reader, KeepsTheFirstPlaceAndTheLastValueOfARepeatedName) {
    const std::vector<ValueCase> cases = {
        {R"({"a": 1, "b": 2, "a": 3})", Value(Object{{"a", 3}, {"b", 2}})},
        // Objects that share their names in order, as the entries of a
        // database do, then break the pattern with a repeated name.
        {R"([{"a": 1, "b": 2}, {"a": 3, "b": 4, "a": 5}, {"b": 6, "a": 7, "b": 8}, {"a": 9}])",
         Value(Array{Value(Object{{"a", 1}, {"b", 2}}), Value(Object{{"a", 5}, {"b", 4}}),
                     Value(Object{{"b", 8}, {"a", 7}}), Value(Object{{"a", 9}})})},
        {R"({"x": {"a": 1}, "y": {"a": 2, "a": {"a": 3, "a": 4}}})",
         Value(Object{{"x", Value(Object{{"a", 1}})},
                      {"y", Value(Object{{"a", Value(Object{{"a", 4}})}})}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::parse(c.text), c.expected) << c.text;
    }
}

// Repeats of the first-but-five and the last of 40 names must be found and updated in place, with
// the new name appended last. expected is built the same way, with at and append.
TEST(Reader, FindsARepeatedNameInALargeObject) {
    std::string text = "{";
    Object expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "key_" + std::to_string(i);
        text += "\"" + name + "\": " + std::to_string(i) + ", ";
        expected.append(name, i);
    }
    text += R"("key_5": "again", "key_39": null, "new": true})";
    expected.at("key_5") = Value("again");
    expected.at("key_39") = Value(nullptr);
    expected.append("new", true);
    EXPECT_EQ(json::parse(text), Value(expected));
}

// Exactly kMaxDepth brackets are accepted. The loop unwraps depth - 1 levels, each an array of one
// element, and leaves the innermost empty array; for depth 3, "[[[]]]" unwraps twice.
TEST(Reader, ReadsNestingUpToTheLimit) {
    const int depth = json::kMaxDepth;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    Value value = json::parse(text);
    for (int level = 1; level < depth; ++level) {
        ASSERT_EQ(value.as_array().size(), 1u);
        // The element is copied into a temporary first, so value is never assigned from a
        // reference into its own array.
        value = Value(value.as_array()[0]);
    }
    EXPECT_EQ(value, Value(Array{}));
}

// A 9 followed by kMaxIntegerDigits - 1 zeros has exactly the limit's count of digits and no
// leading zero, and its digits come back unchanged.
TEST(Reader, ReadsAWholeNumberOfTheLargestSize) {
    const std::string digits = "9" + std::string(json::kMaxIntegerDigits - 1, '0');
    EXPECT_EQ(json::parse(digits).integer_text(), digits);
}

struct ErrorCase {
    std::string text;
    std::string message;  // the whole what()
};

// Each message is the reason followed by " at line L column C", with both counted from 1. Columns
// count characters, not bytes: in "あい" x the x is column 6, though あい take six bytes.
TEST(Reader, RefusesWhatIsNotJsonSayingWhatAndWhere) {
    const std::vector<ErrorCase> cases = {
        {"", "expected a value, found the end of the text at line 1 column 1"},
        {"  \n ", "expected a value, found the end of the text at line 2 column 2"},
        {"\xEF\xBB\xBF{}",
         "byte-order mark at the start of the text (it must be UTF-8 without one) at line 1 "
         "column 1"},
        {"{\n  \"a\": tru\n}", "expected a value at line 2 column 8"},
        {"[1,]", "expected a value at line 1 column 4"},
        {"[1 2]", "expected ',' or ']' after an array element at line 1 column 4"},
        {"[1", "expected ',' or ']' after an array element at line 1 column 3"},
        {R"({"a" 1})", "expected ':' after a member name at line 1 column 6"},
        {"{1: 2}", "expected a member name in double quotes at line 1 column 2"},
        {R"({"a": 1,})", "expected a member name in double quotes at line 1 column 9"},
        {R"({"a": 1 "b": 2})", "expected ',' or '}' after an object member at line 1 column 9"},
        {"[1] x", "extra data after the JSON value at line 1 column 5"},
        {"\"あい\" x", "extra data after the JSON value at line 1 column 6"},
        {"\"abc", "a text without its closing quote at line 1 column 1"},
        {"[\"a\tb\"]",
         "a raw control character U+0009 in a text (it must be escaped) at line 1 column 4"},
        {"\"a\nb\"",
         "a raw control character U+000A in a text (it must be escaped) at line 1 column 3"},
        {R"("\x")", "an unknown escape in a text at line 1 column 2"},
        {R"("\u12G4")", "expected four hexadecimal digits after \\u at line 1 column 2"},
        {R"("\ud800\u12")", "expected four hexadecimal digits after \\u at line 1 column 8"},
        {"01", "a number may not begin with 0 followed by digits at line 1 column 2"},
        {"-", "expected a digit in a number at line 1 column 2"},
        {"-a", "expected a digit in a number at line 1 column 2"},
        {"1.", "expected a digit after the decimal point at line 1 column 3"},
        {".5", "expected a value at line 1 column 1"},
        {"1e+", "expected a digit in the exponent at line 1 column 4"},
        {"+1", "expected a value at line 1 column 1"},
        {"-NaN", "expected a digit in a number at line 1 column 2"},
        {"Inf", "expected a value at line 1 column 1"},
        {"nul", "expected a value at line 1 column 1"},
        {"[\"\xFF\"]", "not valid UTF-8: byte 0xFF at line 1 column 3"},
        {"[\"\xC0\xAF\"]", "not valid UTF-8: byte 0xC0 at line 1 column 3"},
        {"\"あ\xE3\x81\"", "not valid UTF-8: byte 0xE3 at line 1 column 3"},
        {"[\n\"\xED\xA0\x80\"]", "not valid UTF-8: byte 0xED at line 2 column 2"},
        {std::string(json::kMaxDepth + 1, '['),
         "nesting deeper than 1000 levels at line 1 column 1001"},
        {"[" + std::string(json::kMaxIntegerDigits + 1, '7') + "]",
         "a whole number with more than 4300 digits at line 1 column 2"},
    };
    for (const auto& c : cases) {
        try {
            json::parse(c.text);
            // If parse accepts a text, the test records a failure and goes on to the next case.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const json::ParseError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(Reader, ReportsTextThatIsNotUtf8BeforeAnEarlierSyntaxError) {
    EXPECT_THROW(
        {
            try {
                json::parse("[1,]\n\"\xFF\"");
            } catch (const json::ParseError& e) {
                EXPECT_STREQ(e.what(), "not valid UTF-8: byte 0xFF at line 2 column 2");
                // Rethrowing lets EXPECT_THROW confirm that a ParseError was thrown at all, while
                // the inner check compares its message.
                throw;
            }
        },
        json::ParseError);
}

class ReaderFile : public ::testing::Test {
  protected:
    // Every call overwrites the same data.json, so only the text written last can be read.
    std::string write(const std::string& bytes) const {
        const fs::path path = dir_ / "data.json";
        std::ofstream(path, std::ios::binary) << bytes;
        return mde::path_to_utf8(path);
    }
    static Value parse_in_chunks(const std::string& path, std::size_t chunk_size) {
        // The parser reads the value from the chunked file; source stays alive until
        // parse_document returns.
        json::LineChunkFile source(path, chunk_size);
        return json::Parser(source).parse_document();
    }
    static std::string error_in_chunks(const std::string& path, std::size_t chunk_size) {
        try {
            parse_in_chunks(path, chunk_size);
        } catch (const json::ParseError& e) {
            return e.what();
        }
        // "no error" never matches an expected message, so a text that is wrongly accepted fails
        // the comparison.
        return "no error";
    }

    mde::testing::TempDir temp_;
    // dir_ refers to temp_'s path, so it must be declared after temp_: members are initialised in
    // declaration order.
    const fs::path& dir_ = temp_.path();
};

// Pieces of every size give the value of the whole text: lines shorter and
// longer than a piece, CR LF, and no line feed at the end.
TEST_F(ReaderFile, ReadsTheSameValueWhateverThePieceSize) {
    // CR LF and LF endings are mixed and the last line has no line feed. Titles and notes grow
    // with i, so the lines cross the small piece sizes at different points.
    std::string text = "{\r\n  \"data_ver\": 32,\n  \"data\": [\n";
    for (int i = 0; i < 30; ++i) {
        text += "    {\"song_id\": " + std::to_string(i) + ", \"title\": \"曲 " +
                std::string(i * 3, 'x') +
                "\\u3042\\ud83c\\udfb5\", \"level\": [1.5, -0, 1e400, NaN, true, null],\n"
                "     \"note\": \"" +
                std::string(i, ' ') + "\"}" + (i < 29 ? ",\r\n" : "\n");
    }
    text += "  ]\n}";
    const std::string path = write(text);
    const Value whole = json::parse(text);
    ASSERT_EQ(whole.as_object().at("data").as_array().size(), 30u);
    // Sizes run from 1 byte, far below any line, to 1 << 20, more than the whole file.
    for (std::size_t size : {1, 2, 7, 64, 1000, 1 << 20}) {
        EXPECT_EQ(parse_in_chunks(path, size), whole) << "piece size " << size;
    }
    // parse_file must agree with the read of the text in memory.
    EXPECT_EQ(json::parse_file(path), whole);
}

TEST_F(ReaderFile, ReportsAnErrorAtTheSamePlaceWhateverThePieceSize) {
    const std::string path = write("[\n  1,\n  2,\n  {\"a\": [true, fals]}\n]\n");
    for (std::size_t size : {1, 5, 1 << 20}) {
        EXPECT_EQ(error_in_chunks(path, size), "expected a value at line 4 column 16")
            << "piece size " << size;
    }
}

// The file is not UTF-8 far behind a syntax error: the text is refused as
// not UTF-8, as a reader decoding the whole file first would refuse it.
TEST_F(ReaderFile, ReportsTextThatIsNotUtf8InALaterPiece) {
    std::string text = "[1,]\n";
    for (int i = 0; i < 50; ++i) {
        text += "\"line " + std::to_string(i) + "\"\n";
    }
    text += "\"caf\xE9\"\n\"\xFF\"\n";
    const std::string path = write(text);
    for (std::size_t size : {4, 64, 1 << 20}) {
        EXPECT_EQ(error_in_chunks(path, size), "not valid UTF-8: byte 0xE9 at line 52 column 5")
            << "piece size " << size;
    }
}

// A file without line breaks (a run of blanks, a database written on one
// line) comes in pieces of bounded size all the same, cut where no token or
// character is split: texts that hold blanks, commas, brackets, escaped
// quotes and backslashes stay whole.
TEST_F(ReaderFile, CutsALongLineIntoPiecesOfBoundedSize) {
    std::string database = "{\"data_ver\": 32, \"data\": [";
    for (int i = 0; i < 200; ++i) {
        database += std::string(i > 0 ? ", " : "") + "{\"song_id\": " + std::to_string(i) +
                    ", \"title\": \"曲 [a, b]: {c} \\\" \\\\\", \"level\": [1.5, -0, NaN]}";
    }
    database += "]}";
    // The first case is one value between 100000 spaces and 100000 tabs. The second is a whole
    // database on one line whose titles hold blanks, commas, brackets, escaped quotes and
    // backslashes.
    const std::string cases[] = {
        std::string(100000, ' ') + "[true, \"x\"]" + std::string(100000, '\t'),
        database,
    };
    constexpr std::size_t kPiece = 64;
    for (const std::string& text : cases) {
        const std::string path = write(text);
        json::LineChunkFile source(path, kPiece);
        std::string joined;
        std::size_t longest = 0;
        // next sets last on the final piece. The joined pieces must give back the exact bytes, so
        // no byte is dropped or repeated at a cut.
        for (bool last = false; !last;) {
            const std::string_view piece = source.next(last);
            joined += piece;
            longest = std::max(longest, piece.size());
        }
        EXPECT_EQ(joined, text);
        // A piece may run past kPiece rather than cut a token, but never past twice kPiece.
        EXPECT_LE(longest, 2 * kPiece);
        EXPECT_EQ(parse_in_chunks(path, kPiece), json::parse(text));
    }
}

// Errors in a long line that comes in pieces name the column in the line.
TEST_F(ReaderFile, CountsColumnsAcrossThePiecesOfALine) {
    // The prefix takes columns 1 to 311: [ at 1, spaces at 2 to 301, then the quoted text at 302
    // to 309, with 曲 one column though three bytes, then the comma and the blank. The next token
    // starts at 312: fals in the first case, the bad byte at 316 after "caf, and 3 at 314 after "2
    // ".
    const std::string prefix = "[" + std::string(300, ' ') + "\"曲 a, b\", ";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {prefix + "fals]", "expected a value at line 1 column 312"},
        {"[1,\n" + prefix + "\"caf\xE9\"]", "not valid UTF-8: byte 0xE9 at line 2 column 316"},
        {"[1,\n" + prefix + "2 3]",
         "expected ',' or ']' after an array element at line 2 column 314"},
    };
    for (const auto& c : cases) {
        const std::string path = write(c.text);
        for (std::size_t size : {1, 7, 64, 1 << 20}) {
            EXPECT_EQ(error_in_chunks(path, size), c.error) << "piece size " << size;
        }
    }
}

TEST_F(ReaderFile, RefusesAFileThatCannotBeRead) {
    const std::string missing = mde::path_to_utf8(dir_ / "missing.json");
    try {
        json::parse_file(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // The message must name the path and hold the system's text for the error, matched as a
        // substring.
        EXPECT_NE(message.find(missing), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
#ifndef _WIN32
    try {
        json::parse_file(mde::path_to_utf8(dir_));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
    }
#endif
}

}  // namespace
