/*
 * Checks `song_count_text`, which shows the listed and total song counts with commas every three
 * digits, as in "1,234曲 / 全100,000曲".
 */
#include "editor/song_count.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SongCountText, ThousandsSeparated) {
    const struct {
        std::size_t shown;
        std::size_t total;
        const char* expected;
    } cases[] = {
        {0, 0, "0曲 / 全0曲"},
        {12, 999, "12曲 / 全999曲"},
        {1000, 1000, "1,000曲 / 全1,000曲"},
        {1234, 100000, "1,234曲 / 全100,000曲"},
        {999999, 1234567, "999,999曲 / 全1,234,567曲"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::song_count_text(c.shown, c.total), c.expected);
    }
}

}  // namespace
