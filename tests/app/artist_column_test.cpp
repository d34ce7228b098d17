// The list's second column shows each song's artist, so a list sorted by
// artist reads sorted; its divider can be dragged under the headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::entry;
using mde::testing::song;

json::Value song_by(int song_id, const std::string& title, const std::string& artist) {
    json::Value value = song(song_id, title);
    value.as_object().set("artist", json::Value(artist));
    return value;
}

class ArtistColumnTest : public AppTest {};

TEST_F(ArtistColumnTest, ShowsEachRowsArtistInTheListsOrder) {
    start();
    open({song_by(1, "b", "Zed"), song_by(2, "a", "Abe"), entry({{"song_id", json::Value(3)}}),
          song_by(4, "c", "[exec rm -rf ~] {")});
    pick_sort("artist_昇順");
    tk.call({"update"});
    const std::string& list = app->paths.listbox;
    EXPECT_EQ(tk.call({list, "cget", "-show"}), "tree headings");
    EXPECT_EQ(tk.call({list, "heading", "#0", "-text"}), "曲");
    EXPECT_EQ(tk.call({list, "heading", "artist", "-text"}), "アーティスト");
    std::vector<std::string> artists;
    for (const std::string& item : tk::split_list(tk.call({list, "children", ""}))) {
        artists.push_back(tk.call({list, "set", item, "artist"}));
    }
    EXPECT_EQ(artists, (std::vector<std::string>{"", "Abe", "Zed", "[exec rm -rf ~] {"}));
    // The rows' own text stays as it was: id and title.
    EXPECT_EQ(rows(), (std::vector<std::string>{"3  ", "2  a", "1  b", "4  c"}));
}

}  // namespace
