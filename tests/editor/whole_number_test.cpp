/*
 * Checks WholeNumber, a signed integer of any size built either from an int64 or from a sign and
 * ASCII digits. However it was built, equal values compare equal and print the same canonical
 * text, and ordering holds across the int64 limits. plus_one counts upward across those limits and
 * across changes in digit count, and from_digits refuses anything but ASCII digits.
 */
#include "editor/whole_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mde::editor::WholeNumber;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Splits off one leading minus and passes the rest as digits, so "-0" reaches from_digits as a
// negative zero that must still equal WholeNumber(0).
WholeNumber number(const std::string& text) {
    const bool negative = text.starts_with('-');
    return WholeNumber::from_digits(negative, std::string_view(text).substr(negative ? 1 : 0));
}

TEST(WholeNumber, OrdersNumbersOfAnySizeAndSign) {
    // Each is smaller than the next.
    const std::vector<std::string> ascending = {
        "-123456789012345678901234567890",
        "-12345678901234567890123456789",
        "-9223372036854775809",
        "-9223372036854775808",
        "-10",
        "-9",
        "-1",
        "0",
        "7",
        "9223372036854775807",
        "9223372036854775808",
        "12345678901234567890123456789",
        "12345678901234567890123456790",
        "123456789012345678901234567890",
    };
    // Every pair is compared both ways, including each number with itself, so the expected result
    // is simply the order of the indices.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(number(ascending[i]) <=> number(ascending[j]), i <=> j)
                << ascending[i] << " vs " << ascending[j];
            EXPECT_EQ(number(ascending[i]) == number(ascending[j]), i == j);
        }
    }
}

TEST(WholeNumber, IsCanonicalWhateverTheDigits) {
    struct Case {
        WholeNumber number;
        WholeNumber same;
        std::string text;
    };
    const std::vector<Case> cases = {
        {number("-0"), WholeNumber(0), "0"},
        {number("000123"), WholeNumber(123), "123"},
        {number("-000123"), WholeNumber(-123), "-123"},
        {number("-9223372036854775808"), WholeNumber(kMin), "-9223372036854775808"},
        {number("0009223372036854775808"), number("9223372036854775808"), "9223372036854775808"},
        {number("-00123456789012345678901234567890"), number("-123456789012345678901234567890"),
         "-123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number, c.same) << c.text;
        EXPECT_EQ(c.number.text(), c.text);
    }
    // The lowest int64 still fits, but one past the highest does not.
    EXPECT_TRUE(number("-9223372036854775808").fits_int64());
    EXPECT_FALSE(number("9223372036854775808").fits_int64());
}

TEST(WholeNumber, CountsOnePastEveryBoundary) {
    struct Case {
        WholeNumber number;
        std::string next;
    };
    // Counting from -9223372036854775809 lands on the lowest int64 and must equal the same number
    // read from digits. A negative value moves toward zero, so -1000000000000000000000 loses a
    // digit.
    const std::vector<Case> cases = {
        {WholeNumber(0), "1"},
        {WholeNumber(-1), "0"},
        {WholeNumber(1009), "1010"},
        {WholeNumber(kMax), "9223372036854775808"},
        {number("9223372036854775808"), "9223372036854775809"},
        {number("999999999999999999999999999999"), "1000000000000000000000000000000"},
        {number("-9223372036854775809"), "-9223372036854775808"},
        {number("-1000000000000000000000"), "-999999999999999999999"},
        {number("-100000000000000000000000000009"), "-100000000000000000000000000008"},
    };
    for (const Case& c : cases) {
        const WholeNumber next = c.number.plus_one();
        EXPECT_EQ(next.text(), c.next) << c.number.text();
        EXPECT_EQ(next, number(c.next)) << "canonical after counting: " << c.next;
    }
}

TEST(WholeNumber, RefusesDigitsThatAreNone) {
    // The sign goes in the first argument, so a sign, a space or a full-width digit among the
    // digits is refused, and so is an empty string.
    for (const char* digits : {"", "12a", "-1", "+1", " 1", "１"}) {
        EXPECT_THROW(WholeNumber::from_digits(false, digits), std::invalid_argument) << digits;
    }
}

}  // namespace
