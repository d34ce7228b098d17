/*
 * Checks `ListPresenter`, which keeps the sort choice and the search text and turns entries into
 * rows of entry positions. `pick_sort` maps a selector item to a `SortChoice` and its text,
 * `rows_now` computes the rows, `show` keeps them and `row_of` finds the row that shows an entry.
 * `row_to_select` picks the row to select after a rebuild.
 */
#include "editor/list_presenter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

using mde::editor::ListPresenter;
using mde::editor::SortChoice;
using mde::editor::SortField;
using Rows = std::vector<std::size_t>;

json::Array entries_from(std::string_view text) {
    return json::parse(text).as_array();
}

// The selector's items in their order, and the text at start: a sort choice
// never travels as display text.
TEST(ListPresenter, SortItemsMapToChoicesAndBack) {
    // Items come in pairs per field, ascending then descending: song id, title, artist. Item 6
    // lies past `SORT_ITEMS` and falls back to the sort at start.
    const struct {
        std::size_t item;
        SortChoice choice;
    } cases[] = {
        {0, {SortField::SongId, false}}, {1, {SortField::SongId, true}},
        {2, {SortField::Title, false}},  {3, {SortField::Title, true}},
        {4, {SortField::Artist, false}}, {5, {SortField::Artist, true}},
        {6, {SortField::SongId, false}},  // past the items: the text at start
    };
    for (const auto& c : cases) {
        ListPresenter list;
        list.pick_sort(c.item);
        EXPECT_EQ(list.sort(), c.choice) << c.item;
        EXPECT_EQ(list.sort_text(), c.item < mde::editor::SORT_ITEMS.size()
                                        ? mde::editor::SORT_ITEMS[c.item]
                                        : mde::editor::SORT_AT_START)
            << c.item;
    }
    // A fresh presenter sorts by ascending song id.
    EXPECT_EQ(ListPresenter().sort_text(), "song_id_asc");
}

TEST(ListPresenter, RowsFollowTheSearchAndTheSortAndFindTheirSongs) {
    const json::Array entries = entries_from(R"([
        {"song_id": 3, "title": "Beta", "artist": "b"},
        {"song_id": 1, "title": "Alpha", "artist": "c"},
        {"song_id": 2, "title": "Gamma", "artist": "a"}
    ])");
    // By default the rows follow the ids: ids 1, 2 and 3 stand at positions 1, 2 and 0. Artist
    // ascending (a, b, c) then gives 2, 0, 1.
    ListPresenter list;
    EXPECT_EQ(list.rows_now(entries, 1), (Rows{1, 2, 0}));
    list.pick_sort(4);  // artist, ascending
    EXPECT_EQ(list.rows_now(entries, 1), (Rows{2, 0, 1}));
    // Every match text holds "a", so the title-descending sort alone decides: Gamma, Beta, Alpha
    // gives 2, 0, 1.
    list.set_search("a");
    list.pick_sort(3);  // title, descending
    list.show(list.rows_now(entries, 1));
    EXPECT_EQ(list.rows(), (Rows{2, 0, 1}));
    list.set_search("gam");
    list.show(list.rows_now(entries, 1));
    EXPECT_EQ(list.rows(), (Rows{2}));
    // Entry 2 is the only row, at row 0. Entry 0 is filtered out, so it has no row.
    EXPECT_EQ(list.row_of(2), 0u);
    EXPECT_EQ(list.row_of(0), std::nullopt);
}

// A change goes on without a list when its rows cannot be made; the reason
// is kept for the status line.
TEST(ListPresenter, RowsAfterAChangeThatCannotBeListedAreNone) {
    // The first entry's id is the text "x" and the second element is no object, so no rows can be
    // made.
    const json::Array entries = entries_from(R"([{"song_id": "x", "title": "A"}, 5])");
    const std::vector<const json::Value*> view{&entries[0], &entries[1]};
    ListPresenter list;
    std::string failure;
    EXPECT_TRUE(list.rows_after_or_none(view, failure).empty());
    EXPECT_FALSE(failure.empty());
}

// The saved value 7 stands at row 1. A value not in the rows, or none at all, selects row 0, and
// empty rows select nothing.
TEST(ListPresenter, ARebuildSelectsTheSavedSongElseTheFirstRow) {
    using mde::editor::row_to_select;
    EXPECT_EQ(row_to_select({4, 7, 9}, 7), 1u);
    EXPECT_EQ(row_to_select({4, 7, 9}, 8), 0u);
    EXPECT_EQ(row_to_select({4, 7, 9}, std::nullopt), 0u);
    EXPECT_EQ(row_to_select({}, 7), std::nullopt);
}

}  // namespace
