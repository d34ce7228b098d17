#include "support/line_count.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
    std::string text;
    std::uint64_t lines;
};

// Shows the text byte by byte, escaped, so that each case reads on one line.
void PrintTo(const Case& c, std::ostream* out) {
    static const char hex[] = "0123456789abcdef";
    *out << '"';
    for (unsigned char byte : c.text) {
        if (byte >= 0x20 && byte < 0x7f) {
            *out << byte;
        } else {
            *out << "\\x" << hex[byte >> 4] << hex[byte & 0xf];
        }
    }
    *out << "\" -> " << c.lines;
}

const Case CASES[] = {
    {"", 0},
    {"a", 1},
    {"\n", 1},
    {"a\n", 1},
    {"a\nb", 2},
    {"\n\n\n", 3},
    {"\r", 1},
    {"a\rb", 2},
    {"\r\n", 1},
    {"\n\r", 2},
    {"\r\r\n", 2},
    {"a\rb\r\nc\nd", 4},
    // Bytes that do not decode are left out; line ends among them still count.
    {"\xff", 0},
    {"a\n\xff\xfe", 1},
    {"\xff\n\xfe\n", 2},
    {"\xe6\x9b\n\xb2", 1},
    {"\xc3", 0},              // cut-off character
    {"\xed\xa0\x80", 0},      // encoded surrogate
    {"\xc0\xaf", 0},          // overlong form
    {"\xe0\x80\x80", 0},      // overlong form
    {"\xf4\x90\x80\x80", 0},  // beyond U+10FFFF
    {"\xc3\xa9", 1},
    {"\xe6\x9b\xb2", 1},
    {"\xf0\x9f\x8e\xb5", 1},
    {"\xef\xbb\xbf", 1},  // a byte-order mark is a character
    {"\xe6\x9b\xb2\xff", 1},
    {"\xff\xe6\x9b\xb2", 1},
    {"\xe6\x9b\xe6\x9b\xb2", 1},
    {"a\n\xed\xa0\x80\xc3", 1},
};

class LineCounterTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineCounterTest, CountsTheWholeText) {
    mde::LineCounter counter;
    counter.feed(GetParam().text);
    EXPECT_EQ(counter.lines(), GetParam().lines);
}

TEST_P(LineCounterTest, CountsTheSameWhereverThePiecesAreCut) {
    const std::string& text = GetParam().text;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        mde::LineCounter counter;
        counter.feed(std::string_view(text).substr(0, cut));
        counter.feed(std::string_view(text).substr(cut));
        EXPECT_EQ(counter.lines(), GetParam().lines) << "cut at " << cut;
    }
    mde::LineCounter byte_by_byte;
    for (char byte : text) {
        byte_by_byte.feed(std::string_view(&byte, 1));
    }
    EXPECT_EQ(byte_by_byte.lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineCounterTest, ::testing::ValuesIn(CASES));

}  // namespace
