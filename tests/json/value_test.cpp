/*
 * Tests json::Value and json::Object directly. Cases cover the 16-byte size of a Value, texts of
 * 14 and 15 bytes and with an inner NUL through copy, move and assignment, and whole numbers
 * inside and outside int64 with their digit text. They also cover accessors that throw
 * std::logic_error for another kind, and Object keeping member order when set replaces a value. A
 * copy of a nested value is deep: changing the copy leaves the original as it was.
 */
#include "json/value.hpp"

#include <gtest/gtest.h>

namespace {

using json::Array;
using json::Kind;
using json::Object;
using json::Value;

TEST(Value, IsSixteenBytes) {
    EXPECT_EQ(sizeof(Value), 16u);
}

TEST(Value, TextsOfEveryLengthRoundTripThroughCopiesAndMoves) {
    for (const std::string& text :
         std::vector<std::string>{"", "a", "曲名", std::string(14, 'x'), std::string(15, 'y'),
                                  std::string("nul\0inside", 10), std::string(1000, 'z')}) {
        Value v(text);
        Value copy(v);
        Value moved(std::move(copy));
        Value assigned;
        assigned = moved;
        EXPECT_EQ(assigned.as_string(), text);
        EXPECT_EQ(v, assigned);
    }
}

TEST(Value, WholeNumbersKeepEveryDigit) {
    struct Case {
        const char* digits;
        bool fits;
        const char* text;
    };
    for (const Case& c :
         {Case{"0", true, "0"}, Case{"-0", true, "0"},
          Case{"9223372036854775807", true, "9223372036854775807"},
          Case{"-9223372036854775808", true, "-9223372036854775808"},
          Case{"9223372036854775808", false, "9223372036854775808"},
          Case{"-123456789012345678901234567890", false, "-123456789012345678901234567890"}}) {
        Value v = Value::integer_from_digits(c.digits);
        EXPECT_EQ(v.fits_int64(), c.fits) << c.digits;
        EXPECT_EQ(v.integer_text(), c.text);
        EXPECT_EQ(Value(v), v);
    }
    // A leading zero before more digits is refused with std::invalid_argument.
    EXPECT_THROW(Value::integer_from_digits("01"), std::invalid_argument);
    // The largest unsigned 64-bit value lies past int64, yet still gives back all its digits.
    EXPECT_EQ(Value(18446744073709551615ull).integer_text(), "18446744073709551615");
}

TEST(Value, AccessorsRefuseAnotherKind) {
    EXPECT_THROW(Value(1).as_string(), std::logic_error);
    EXPECT_THROW(Value("1").as_int64(), std::logic_error);
    EXPECT_THROW(Value().as_object(), std::logic_error);
}

TEST(Object, SetKeepsThePlaceOfAnExistingMember) {
    Object o{{"a", 1}, {"b", 2}, {"c", 3}};
    // set on an existing name replaces the value in place; on a new name it appends at the end.
    o.set("b", "two");
    o.set("d", 4);
    std::vector<std::string> keys;
    for (const auto& m : o) {
        keys.emplace_back(m.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(o.at("b").as_string(), "two");
    EXPECT_TRUE(o.erase("a"));
    EXPECT_FALSE(o.contains("a"));
    EXPECT_THROW(o.at("zz"), std::out_of_range);
}

TEST(Value, NestedValuesCopyDeeply) {
    Value v(Object{{"list", Value(Array{1, "x", Value(Object{{"k", true}})})}});
    Value copy = v;
    copy.as_object().at("list").as_array()[0] = 2;
    EXPECT_EQ(v.as_object().at("list").as_array()[0].as_int64(), 1);
    EXPECT_NE(v, copy);
}

}  // namespace
