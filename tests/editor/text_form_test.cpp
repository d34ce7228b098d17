#include "editor/text_form.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

using mde::editor::text_form;

TEST(TextForm, ShowsEveryKindOnOneLine) {
    struct Case {
        json::Value value;
        std::string expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"abc", "abc"},
        {"", ""},
        {"a\nb\"c", "a\nb\"c"},  // a text as it is, even with a line break
        {"\xED\xA0\x80", "\xED\xA0\x80"},
        {5, "5"},
        {-5, "-5"},
        {json::Value::integer_from_digits("-123456789012345678901234567890"),
         "-123456789012345678901234567890"},
        {1.5, "1.5"},
        {100.0, "100.0"},
        {-0.0, "-0.0"},
        {1e20, "1e+20"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {true, "true"},
        {false, "false"},
        {nullptr, "null"},
        {json::parse("[]"), "[]"},
        {json::parse("{}"), "{}"},
        {json::parse("[1, 2]"), "[1, 2]"},
        {json::parse("{\"a\": 1}"), "{\"a\": 1}"},
        {json::parse("[{\"a\": [1.5, \"x\", {}]}, null, true, -Infinity]"),
         "[{\"a\": [1.5, \"x\", {}]}, null, true, -Infinity]"},
        {json::parse(R"(["a\"b\\c\nd\te\u0001\r\b\f\u007f/"])"),
         "[\"a\\\"b\\\\c\\nd\\te\\u0001\\r\\b\\f\x7f/\"]"},
        {json::parse(R"({"na\"me\n": "夜"})"), "{\"na\\\"me\\n\": \"夜\"}"},
        {json::parse(R"(["\ud800", "é"])"), "[\"\xED\xA0\x80\", \"é\"]"},
    };
    // Items are separated by a comma and a space, and keys by a colon and a space, as the nested
    // cases show.
    for (const Case& c : cases) {
        EXPECT_EQ(text_form(c.value), c.expected);
    }
}

}  // namespace
