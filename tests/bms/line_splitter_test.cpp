/*
 * Checks that mde::LineSplitter ends lines at LF, CR and CR LF, even when a CR and its LF arrive
 * in different pieces. next_line is drained after each add, and last_line is taken once at the
 * end.
 */
#include "bms/line_splitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LineSplitter, EndsLinesAtLfCrAndCrLfAcrossPieces) {
    const struct {
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {{"a\nb\rc\r\nd"}, {"a", "b", "c", "d"}},
        {{"a\r\r\n\n\n"}, {"a", "", "", ""}},
        {{"a\r", "\nb"}, {"a", "b"}},
        {{"a\r", "", "\nb\r"}, {"a", "b"}},
        {{"a\r", "b"}, {"a", "b"}},
        {{"ab", "c\nd", "e"}, {"abc", "de"}},
        {{""}, {}},
    };
    for (const auto& c : cases) {
        mde::LineSplitter splitter;
        std::vector<std::string> lines;
        for (const std::string& piece : c.pieces) {
            splitter.add(piece);
            while (const auto line = splitter.next_line()) {
                lines.push_back(*line);
            }
        }
        // last_line yields only text left after the final line end, so input ending in a line end,
        // or empty input, adds nothing here.
        if (const auto line = splitter.last_line()) {
            lines.push_back(*line);
        }
        EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.pieces);
    }
}

}  // namespace
