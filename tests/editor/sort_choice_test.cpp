/*
 * Checks that parse_sort_choice reads the sort field from a known lower-case prefix, falling back
 * to song id, and reads the direction from the suffix, where 降順 or desc sets the descending flag
 * and anything else leaves it ascending.
 */
#include "editor/sort_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mde::editor::parse_sort_choice;
using mde::editor::SortChoice;
using mde::editor::SortField;

TEST(SortChoice, ReadsFieldFromTheStartAndDirectionFromTheEnd) {
    struct Case {
        std::string text;
        SortChoice expected;
    };
    // The genre and Title cases show that field and direction are read separately: an unknown or
    // wrongly cased field still keeps its descending suffix, while DESC in capitals is not taken
    // as descending.
    const std::vector<Case> cases = {
        {"song_id_昇順", {SortField::SongId, false}},
        {"song_id_降順", {SortField::SongId, true}},
        {"title_昇順", {SortField::Title, false}},
        {"title_降順", {SortField::Title, true}},
        {"artist_昇順", {SortField::Artist, false}},
        {"artist_降順", {SortField::Artist, true}},
        {"song_id_asc", {SortField::SongId, false}},
        {"title_desc", {SortField::Title, true}},
        {"artist", {SortField::Artist, false}},
        // Neither field nor direction named: by song id, ascending.
        {"", {SortField::SongId, false}},
        {"genre_昇順", {SortField::SongId, false}},
        {"genre_desc", {SortField::SongId, true}},
        {"Title_降順", {SortField::SongId, true}},
        {"title_DESC", {SortField::Title, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_sort_choice(c.text), c.expected) << c.text;
    }
}

}  // namespace
