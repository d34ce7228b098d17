// The public JSON parsing test suite, read under this reader's rules: strict
// UTF-8 without a byte-order mark, NaN and the infinities as numbers, whole
// numbers at any size, unpaired surrogate escapes kept as lone code points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "json/reader.hpp"
#include "support/paths.hpp"

namespace {

namespace fs = std::filesystem;

// Found beside this source file, wherever the test runs.
fs::path suite_dir() {
    return fs::path(MDE_SOURCE_DIR) / "tests" / "fixtures" / "conformance" / "test_parsing";
}

// Binary mode hands every byte to the parser unchanged, so CR, a byte-order mark and bytes that
// are not UTF-8 reach it as they are in the file.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only a ParseError counts as a refusal; any other exception leaves the test and fails it.
bool parses(const fs::path& path) {
    try {
        json::parse(read_bytes(path));
        return true;
    } catch (const json::ParseError&) {
        return false;
    }
}

// Files named n_ whose token the format accepts exactly as written.
const std::set<std::string> kAcceptedTokens = {
    "n_number_NaN.json",
    "n_number_infinity.json",
    "n_number_minus_infinity.json",
};

// The one answer for each implementation-defined file: numbers and escapes
// are read, bytes that are not UTF-8 (or a byte-order mark) are refused.
const std::map<std::string, bool> kImplementationDefined = {
    {"i_number_double_huge_neg_exp.json", true},
    {"i_number_huge_exp.json", true},
    {"i_number_neg_int_huge_exp.json", true},
    {"i_number_pos_double_huge_exp.json", true},
    {"i_number_real_neg_overflow.json", true},
    {"i_number_real_pos_overflow.json", true},
    {"i_number_real_underflow.json", true},
    {"i_number_too_big_neg_int.json", true},
    {"i_number_too_big_pos_int.json", true},
    {"i_number_very_big_negative_int.json", true},
    {"i_object_key_lone_2nd_surrogate.json", true},
    {"i_string_1st_surrogate_but_2nd_missing.json", true},
    {"i_string_1st_valid_surrogate_2nd_invalid.json", true},
    {"i_string_UTF-16LE_with_BOM.json", false},
    {"i_string_UTF-8_invalid_sequence.json", false},
    {"i_string_UTF8_surrogate_U+D800.json", false},
    {"i_string_incomplete_surrogate_and_escape_valid.json", true},
    {"i_string_incomplete_surrogate_pair.json", true},
    {"i_string_incomplete_surrogates_escape_valid.json", true},
    {"i_string_invalid_lonely_surrogate.json", true},
    {"i_string_invalid_surrogate.json", true},
    {"i_string_invalid_utf-8.json", false},
    {"i_string_inverted_surrogates_U+1D11E.json", true},
    {"i_string_iso_latin_1.json", false},
    {"i_string_lone_second_surrogate.json", true},
    {"i_string_lone_utf8_continuation_byte.json", false},
    {"i_string_not_in_unicode_range.json", false},
    {"i_string_overlong_sequence_2_bytes.json", false},
    {"i_string_overlong_sequence_6_bytes.json", false},
    {"i_string_overlong_sequence_6_bytes_null.json", false},
    {"i_string_truncated-utf-8.json", false},
    {"i_string_utf16BE_no_BOM.json", false},
    {"i_string_utf16LE_no_BOM.json", false},
    {"i_structure_500_nested_arrays.json", true},
    {"i_structure_UTF-8_BOM_empty_object.json", false},
};

// The prefix of each file name picks its expected answer: y_ must parse, n_ must fail unless
// listed in kAcceptedTokens, i_ takes the answer listed for it, and any other name is skipped
// without being counted.
TEST(Conformance, EveryFileGetsTheAnswerOfTheRules) {
    std::size_t checked = 0;
    std::set<std::string> implementation_defined_seen;
    for (const auto& item : fs::directory_iterator(suite_dir())) {
        const std::string name = mde::path_to_utf8(item.path().filename());
        bool expected;
        if (name.starts_with("y_")) {
            expected = true;
        } else if (name.starts_with("n_")) {
            // contains gives false for every unlisted n_ name, so only the listed ones are
            // expected to parse.
            expected = kAcceptedTokens.contains(name);
        } else if (name.starts_with("i_")) {
            const auto answer = kImplementationDefined.find(name);
            // ASSERT stops the test at the first i_ file that has no entry, so every i_ file in
            // the directory needs a listed answer.
            ASSERT_NE(answer, kImplementationDefined.end()) << "no answer listed for " << name;
            expected = answer->second;
            implementation_defined_seen.insert(name);
        } else {
            continue;
        }
        EXPECT_EQ(parses(item.path()), expected) << name;
        ++checked;
    }
    // A count above 300 catches an empty or wrong directory, where the loop would otherwise pass
    // having checked nothing.
    EXPECT_GT(checked, 300u) << "suite not found in " << suite_dir();
    // Names enter the set only after they are found in the map, so equal sizes mean every listed
    // i_ name was met, and an entry for a file no longer in the suite fails here.
    EXPECT_EQ(implementation_defined_seen.size(), kImplementationDefined.size());
}

// Each file holds a single number inside an array, hence the Array wrapper. Overflow reads as a
// signed infinity, underflow as zero, and a whole number past int64 keeps its digits.
TEST(Conformance, ReadsTheOutOfRangeNumbersAsTheRulesSay) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::map<std::string, json::Value> cases = {
        {"i_number_double_huge_neg_exp.json", json::Value(0.0)},
        {"i_number_huge_exp.json", json::Value(infinity)},
        {"i_number_neg_int_huge_exp.json", json::Value(-infinity)},
        {"i_number_real_neg_overflow.json", json::Value(-infinity)},
        {"i_number_real_underflow.json", json::Value(0.0)},
        {"i_number_too_big_pos_int.json",
         json::Value::integer_from_digits("100000000000000000000")},
    };
    for (const auto& [name, expected] : cases) {
        const json::Value read = json::parse(read_bytes(suite_dir() / name));
        EXPECT_EQ(read, json::Value(json::Array{expected})) << name;
    }
}

// The outcome of a reading, for comparing the two readings: "" when it
// succeeds, else the error's text.
template <typename Read>
std::string outcome(Read read) {
    try {
        read();
        return "";
    } catch (const json::ParseError& e) {
        return e.what();
    }
}

// Takes every directory entry, including names the first test skips, and compares the error texts
// themselves rather than just pass or fail.
TEST(Conformance, TheCheckingReadAgreesWithTheReaderOnEveryFile) {
    for (const auto& item : fs::directory_iterator(suite_dir())) {
        const std::string text = read_bytes(item.path());
        EXPECT_EQ(outcome([&] { json::check(text); }), outcome([&] { json::parse(text); }))
            << item.path().filename();
    }
}

}  // namespace
