// The count beside the search field follows every rebuild of the list.
#include <gtest/gtest.h>

#include <string>

#include "app/app.hpp"
#include "app/app_fixture.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::song;

class SongCountLabelTest : public AppTest {
  protected:
    // Reads the label's text straight from Tk, so the test sees what the window shows.
    std::string count() { return tk.call({app->paths.count_label, "cget", "-text"}); }
};

TEST_F(SongCountLabelTest, ShowsTheRowsOfAllSongsAfterEachRebuild) {
    start();
    // Shown rows first, then all songs: with search 歌 two of three titles match, giving 2曲 / 全3曲.
    EXPECT_EQ(count(), "0曲 / 全0曲");
    open({song(1000, "春の歌"), song(1001, "夏の歌"), song(1002, "秋")});
    EXPECT_EQ(count(), "3曲 / 全3曲");
    app->search_var.set("歌");
    EXPECT_EQ(count(), "2曲 / 全3曲");
    app->search_var.set("冬");
    EXPECT_EQ(count(), "0曲 / 全3曲");
    // The search is cleared first so the added song shows and both counts become 4.
    app->search_var.set("");
    add_song(1003, "冬の歌");
    EXPECT_EQ(count(), "4曲 / 全4曲");
}

}  // namespace
