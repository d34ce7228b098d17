/*
 * Checks that mde::decode_chart_text chooses its decoding from a byte-order mark at the start of
 * the bytes, or uses Shift_JIS when there is none. It also checks that mde::ChartTextStream gives
 * the same text however the input is split. Each case is decoded whole, then split into two pieces
 * at every possible cut, then fed one byte at a time, with finish called after the last piece each
 * time. Every result must equal the whole decoding and be valid UTF-8.
 */
#include "bms/chart_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8.hpp"

namespace {

TEST(ChartText, DecodesByTheMarkAtTheStart) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"no mark: Shift_JIS", "A\x82\xA0\xBB", "A\u3042\uFF7B"},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "A\xE3\x81\x82",
         "A\u3042"},
        {"UTF-8, what is no character dropped",
         "\xEF\xBB\xBF\x80"
         "A\xC0\xAF\xF4\x90\x80\x80"
         "B",
         "AB"},
        {"UTF-16LE mark",
         std::string("\xFF\xFE"
                     "A\0B\x30",
                     6),
         "A\u3042"},
        {"UTF-16BE mark",
         std::string("\xFE\xFF\0A\x30"
                     "B",
                     6),
         "A\u3042"},
        {"UTF-16 pair", "\xFE\xFF\xD8\x3C\xDF\xB5", "\U0001F3B5"},
        {"UTF-16 low half first", std::string("\xFE\xFF\xDF\xB5\xD8\x3C\0A", 8), "A"},
        {"too short for a mark", "\xFF", ""},
        {"the start of a mark, then other bytes",
         "\xEF"
         "A",
         "A"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // The whole decoding is the reference for both streamed runs, so a wrong expected text
        // fails once here while a streaming fault fails at the cut that exposes it.
        const std::string whole = mde::decode_chart_text(c.bytes);
        EXPECT_EQ(whole, c.text) << c.name;
        // Cut anywhere, in two pieces and byte by byte, the text is the same.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            mde::ChartTextStream stream;
            std::string pieces;
            // The cut runs from 0 to size inclusive, so an empty first or second piece is decoded
            // too; with a three-byte mark and cut 1, the stream must carry the partial mark into
            // the next piece.
            stream.decode(std::string_view(c.bytes).substr(0, cut), pieces);
            stream.decode(std::string_view(c.bytes).substr(cut), pieces);
            // finish comes after the last piece in every run, because the end of input is what
            // settles bytes still held, as in the case of a mark too short to finish.
            stream.finish(pieces);
            EXPECT_EQ(pieces, whole) << c.name << ", cut at " << cut;
        }
        mde::ChartTextStream stream;
        std::string bytewise;
        for (const char byte : c.bytes) {
            stream.decode(std::string_view(&byte, 1), bytewise);
        }
        stream.finish(bytewise);
        EXPECT_EQ(bytewise, whole) << c.name << ", byte by byte";
        EXPECT_TRUE(mde::is_utf8(whole)) << c.name;
    }
}

}  // namespace
