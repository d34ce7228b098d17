// The checking read keeps nothing, but refuses what the reader refuses with
// the reader's own words, at the limits too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.hpp"
#include "support/work_dir.hpp"

namespace {

// Runs json::check and json::parse on the same inputs and requires the same error text from each.
// check_error returns "" when the check passes and what() when it fails. The first test compares
// that string with parse's for texts at exactly kMaxDepth and kMaxIntegerDigits and one past each,
// repeated names, lone surrogates, a byte-order mark and bad UTF-8 behind an earlier syntax error.
// The second test gives check_file a good file, a file cut short whose message starts with its
// path, and a missing file, which throws std::runtime_error instead.
std::string check_error(const std::string& text) {
    try {
        json::check(text);
        return "";
    } catch (const json::ParseError& e) {
        return e.what();
    }
}

TEST(Checker, AcceptsAndRefusesAsTheReaderDoes) {
    const std::string deepest =
        std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']');
    const std::string longest_number(json::kMaxIntegerDigits, '7');
    const std::vector<std::string> texts = {
        "{\"data_ver\": 32, \"data\": [{\"a\": 1, \"a\": [NaN, -Infinity, 1e400]}]}",
        "\"\\ud800 lone\"",
        deepest,
        "[" + deepest + "]",
        longest_number,
        longest_number + "7",
        "[1,]\n\"\xFF\"",
        "\xEF\xBB\xBF{}",
        "{\"a\" 1}",
        "[1] x",
        "1e+",
    };
    for (const std::string& text : texts) {
        std::string parse_error;
        try {
            json::parse(text);
        } catch (const json::ParseError& e) {
            parse_error = e.what();
        }
        // An empty parse_error means parse accepted the text, so check_error must be empty too;
        // only the first 40 bytes label a failure, which keeps the thousand-bracket texts short.
        EXPECT_EQ(check_error(text), parse_error) << text.substr(0, 40);
    }
}

TEST(Checker, ChecksAFileAndNamesTheOneThatCannotBeRead) {
    mde::testing::TempDir dir;
    const std::string good = dir.file("good.json");
    const std::string bad = dir.file("bad.json");
    mde::testing::write_file(good, "{\n    \"data\": []\n}");
    mde::testing::write_file(bad, "{\n    \"data\": [\n}");
    EXPECT_NO_THROW(json::check_file(good));
    try {
        json::check_file(bad);
        ADD_FAILURE() << "no error for a file cut short";
    } catch (const json::ParseError& e) {
        EXPECT_EQ(e.what(), bad + ": expected a value at line 3 column 1");
    }
    EXPECT_THROW(json::check_file(dir.file("missing.json")), std::runtime_error);
}

}  // namespace
