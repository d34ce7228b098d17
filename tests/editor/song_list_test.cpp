/*
 * Checks `list_positions`, which takes the entries whose lower-cased match text holds the trimmed
 * search and returns their positions in the chosen sort. Ties keep stored order in both
 * directions. It also checks `ListedOrder`, which keeps an order between calls and must answer as
 * `list_positions` does, plus `order_by_song_id` and `row_text`. Sort keys end in "asc", "昇順" or
 * "降順".
 */
#include "editor/song_list.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "editor/whole_number_reading.hpp"
#include "json/reader.hpp"

namespace {

using mde::editor::list_positions;
using mde::editor::order_by_song_id;
using mde::editor::row_text;
using Positions = std::vector<std::size_t>;

// Parses a JSON array text into entries.
json::Array entries_from(std::string_view text) {
    return json::parse(text).as_array();
}

// Ties in every field, missing keys, a text id with leading zeros, a 30-digit
// id, and titles in upper- and lower-case Latin, full-width Latin, hiragana,
// katakana and kanji.
const json::Array& sort_fixture() {
    // Ascending ids give -2, then the entry without id, then 0, as a missing id counts as 0 and
    // keeps its earlier stored place. The text "007" reads as 7 and the 30-digit id sorts last.
    static const json::Array entries = entries_from(R"([
        {"song_id": 3, "title": "beta", "artist": "Zed"},
        {"song_id": "007", "title": "Alpha", "artist": "abc"},
        {"title": "ｆｕｌｌ", "artist": "Mid"},
        {"song_id": 123456789012345678901234567890, "title": "かな", "artist": ""},
        {"song_id": 3, "title": "カナ", "artist": "Zed"},
        {"song_id": -2, "title": "漢字"},
        {"song_id": 7, "title": "Alpha", "artist": "abc"},
        {"song_id": 0, "title": "Beta"},
        {"song_id": 9, "artist": "Zed"}
    ])");
    return entries;
}

TEST(ListPositions, SortsByEveryChoiceStablyInBothDirections) {
    struct Case {
        std::string sort_key;
        Positions expected;
    };
    // Descending is not the reverse of ascending: tied entries, such as positions 1 and 6 (both id
    // 7), keep stored order either way.
    const std::vector<Case> cases = {
        {"song_id_asc", {5, 2, 7, 0, 4, 1, 6, 8, 3}},
        {"song_id_昇順", {5, 2, 7, 0, 4, 1, 6, 8, 3}},
        {"song_id_降順", {3, 8, 1, 6, 0, 4, 2, 7, 5}},
        // Code points: "" < upper-case < lower-case < hiragana < katakana < kanji < full-width.
        {"title_昇順", {8, 1, 6, 7, 0, 3, 4, 5, 2}},
        {"title_降順", {2, 5, 4, 3, 0, 7, 1, 6, 8}},
        {"artist_昇順", {3, 5, 7, 2, 0, 4, 8, 1, 6}},
        {"artist_降順", {1, 6, 0, 4, 8, 2, 3, 5, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_positions(sort_fixture(), "", c.sort_key), c.expected) << c.sort_key;
    }
}

TEST(ListPositions, SortsOnlyTheEntriesTheSearchTakes) {
    // "Alpha" holds for positions 1 and 6, both with id 7, so the tie keeps 1 before 6.
    EXPECT_EQ(list_positions(sort_fixture(), "Alpha", "song_id_降順"), (Positions{1, 6}));
    // "ZED" lower-cases to "zed" and holds for positions 0, 4 and 8. Title descending gives カナ,
    // beta, and then the entry without title.
    EXPECT_EQ(list_positions(sort_fixture(), "ZED", "title_降順"), (Positions{4, 0, 8}));
}

// Non-text titles compare by their text form, byte by byte.
TEST(ListPositions, SortsTextsOfOtherKindsByTheirTextForm) {
    const json::Array entries = entries_from(R"([
        {"song_id": 1, "title": 10},
        {"song_id": 2, "title": "1"},
        {"song_id": 3, "title": [1]},
        {"song_id": 4, "title": null},
        {"song_id": 5, "title": 1.5}
    ])");
    // "1" < "1.5" < "10" < "[1]" < "null"
    EXPECT_EQ(list_positions(entries, "", "title_昇順"), (Positions{1, 4, 0, 2, 3}));
}

// Titles compare over every byte, and a prefix sorts first, even before a text that continues with
// NUL.
TEST(ListPositions, OrdersTitlesByEveryByteNotJustTheFirst) {
    // Ascending: a text before every longer one that begins with it, NUL included.
    const std::vector<std::string> ascending = {
        "",
        "abcdefgh",
        std::string("abcdefgh\0", 9),
        "abcdefghi",
        "abcdefghijklmnop",
        std::string("abcdefghijklmnop\0", 17),
        "abcdefghijklmnopA",
        "abcdefghijklmnopX",
        "abcdefghijklmnopXa",
        "z",
        "ÿ",
        "夜",
    };
    // Entry i holds the title of rank `stored_order[i]`.
    const std::vector<std::size_t> stored_order = {7, 2, 10, 0, 5, 11, 3, 9, 1, 8, 4, 6};
    json::Array entries;
    for (const std::size_t rank : stored_order) {
        entries.emplace_back(json::Object{{"title", ascending[rank]}});
    }
    // Inverts the permutation: rank 0 ("") is stored at position 3, so the ascending list begins
    // with 3. With no ties, descending is the exact reverse.
    Positions expected(stored_order.size());
    for (std::size_t position = 0; position < stored_order.size(); ++position) {
        expected[stored_order[position]] = position;
    }
    EXPECT_EQ(list_positions(entries, "", "title_昇順"), expected);
    EXPECT_EQ(list_positions(entries, "", "title_降順"),
              Positions(expected.rbegin(), expected.rend()));
}

// Match texts join id, title and artist; the last entry has no id.
const json::Array& search_fixture() {
    static const json::Array entries = entries_from(R"([
        {"song_id": 1001, "title": "夜の歌", "artist": "Night"},
        {"song_id": 5, "title": "HELLO world", "artist": "x"},
        {"song_id": 6, "title": "ｈｅｌｌｏ", "artist": "y"},
        {"song_id": 7, "title": "Straße", "artist": "z"},
        {"song_id": 8, "title": "İstanbul"},
        {"title": "no id", "artist": "Hello"}
    ])");
    return entries;
}

// With song_id_asc, the entry without id (position 5) comes first, as its id counts as 0. A key
// can run across the spaces between fields, as "01 夜の" does inside "1001 夜の歌".
TEST(ListPositions, TakesEntriesWhoseMatchTextHoldsTheKey) {
    struct Case {
        std::string search;
        Positions expected;
    };
    const std::vector<Case> cases = {
        {"", {5, 1, 2, 3, 4, 0}},
        {" \t\u3000", {5, 1, 2, 3, 4, 0}},
        {"hello", {5, 1}},
        {"HELLO", {5, 1}},
        {"\u3000hello\u3000", {5, 1}},
        {"ｈｅｌｌｏ", {2}},  // full-width letters stay apart from half-width ones
        {"ＨＥＬＬＯ", {2}},
        {"1001 夜", {0}},  // across id and title
        {"01 夜の", {0}},
        {"歌 night", {0}},  // across title and artist
        {"5 hello", {1}},
        {"STRASSE", {}},  // no folding of ß into ss
        {"STRAẞE", {3}},
        {"straße", {3}},
        {"İSTANBUL", {4}},
        {"i\u0307stanbul", {4}},
        {"istanbul", {}},  // İ lower-cases to i and a combining dot
        {"zzz", {}},
        {"no id hello", {5}},  // across title and artist of an entry without id
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_positions(search_fixture(), c.search, "song_id_asc"), c.expected)
            << c.search;
    }
}

// Returns the error text of `list_positions`, or "(no error)".
template <typename Entries>
std::string error_of(const Entries& entries, std::string_view search, std::string_view sort_key) {
    try {
        list_positions(entries, search, sort_key);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// An element that is no object fails every sort and search. A text id that is no number fails only
// a song-id sort, and only when its entry is listed. Under the search "1 a", only entry 0 is
// listed, so the bad id is never read.
TEST(ListPositions, RefusesEntriesThatAreNoObjectsAndIdsThatAreNoNumbers) {
    const json::Array not_object = entries_from(R"([{"song_id": 1, "title": "a"}, 5])");
    const json::Array letter_id =
        entries_from(R"([{"song_id": 1, "title": "a"}, {"song_id": "abc", "title": "b"}])");
    struct Case {
        const json::Array& entries;
        std::string search;
        std::string sort_key;
        std::string error;
    };
    const std::vector<Case> cases = {
        {not_object, "", "song_id_asc", "data[1] is a whole number, not an object"},
        {not_object, "", "title_昇順", "data[1] is a whole number, not an object"},
        {not_object, "a", "artist_降順", "data[1] is a whole number, not an object"},
        {letter_id, "", "song_id_asc", "data[1].song_id: 'abc' is not a whole number"},
        {letter_id, "", "song_id_降順", "data[1].song_id: 'abc' is not a whole number"},
        {letter_id, "", "title_昇順", "(no error)"},
        {letter_id, "", "artist_降順", "(no error)"},
        // Only the ids of the entries listed are read.
        {letter_id, "1 a", "song_id_asc", "(no error)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of(c.entries, c.search, c.sort_key), c.error)
            << c.search << " / " << c.sort_key;
    }
    // The bad id throws `NotAWholeNumber`, and a title sort of the same entries succeeds.
    EXPECT_THROW(list_positions(letter_id, "", "song_id_asc"), mde::editor::NotAWholeNumber);
    EXPECT_EQ(list_positions(letter_id, "", "title_降順"), (Positions{1, 0}));
}

// Longer than the batches in which entries are read.
TEST(ListPositions, ReadsEveryEntryOfALongDatabase) {
    // Ids run 40 down to 1, so ascending order reverses the positions.
    constexpr int kCount = 40;
    json::Array entries;
    Positions reversed;
    for (int i = 0; i < kCount; ++i) {
        entries.emplace_back(json::Object{{"song_id", kCount - i}, {"title", "t"}});
        reversed.insert(reversed.begin(), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(list_positions(entries, "", "song_id_asc"), reversed);
    EXPECT_EQ(list_positions(entries, "t", "song_id_asc"), reversed);
    EXPECT_EQ(order_by_song_id(entries), reversed);

    // The failure names the entry's position, 33, whatever batch it falls in.
    entries[33].as_object().set("song_id", "x");
    EXPECT_EQ(error_of(entries, "", "song_id_asc"), "data[33].song_id: 'x' is not a whole number");
    // An element that is no object fails even a sort that reads no ids.
    entries[37] = json::Value(5);
    EXPECT_EQ(error_of(entries, "", "title_昇順"), "data[37] is a whole number, not an object");
}

// Positions count within the view, so view position 0 is `entries[1]`.
TEST(ListPositions, IndexesEntriesGivenByPointer) {
    const json::Array entries =
        entries_from(R"([{"song_id": 2, "title": "b"}, {"song_id": 1, "title": "a"}, 7])");
    // The first two in the other order: ties and positions follow the view.
    const std::vector<const json::Value*> view = {&entries[1], &entries[0]};
    // By id, view[1] holds 2 and view[0] holds 1, so descending gives 1, 0.
    EXPECT_EQ(list_positions(view, "", "song_id_降順"), (Positions{1, 0}));
    EXPECT_EQ(list_positions(view, "a", "title_昇順"), (Positions{0}));
    // The error names the view position 0, not the array position 2.
    const std::vector<const json::Value*> with_number = {&entries[2], &entries[0]};
    EXPECT_EQ(error_of(with_number, "", "song_id_asc"), "data[0] is a whole number, not an object");
}

// One kept order asked again and again, as the search text, the sort choice
// and the entries change: each answer (or failure) is list_positions()'s.
TEST(ListedOrder, GivesWhatListPositionsGivesAsSearchSortAndEntriesChange) {
    // Each step sets entries, a revision, a search and a sort. A step with new entries also brings
    // a new revision, and the same entries may still come with a new one, as long_database does at
    // 6 and 7.
    const json::Array letter_id = entries_from(
        R"([{"song_id": 2, "title": "b", "artist": "Hello"}, {"song_id": "abc", "title": "a"}])");
    json::Array long_database;
    for (int i = 0; i < 40; ++i) {
        long_database.emplace_back(
            json::Object{{"song_id", 40 - i}, {"title", i % 3 == 0 ? "Hello" : "other"}});
    }
    const json::Array with_number = entries_from(R"([{"song_id": 2, "title": "ab"}, 5])");
    struct Step {
        const json::Array& entries;
        std::uint64_t revision;
        std::string search;
        std::string sort_key;
    };
    const std::vector<Step> steps = {
        {search_fixture(), 1, "", "song_id_asc"},
        {search_fixture(), 1, "hello", "song_id_asc"},
        {search_fixture(), 1, "  HELLO ", "song_id_asc"},
        {search_fixture(), 1, "nothing matches", "song_id_asc"},
        {search_fixture(), 1, "\xed\xa0\x80", "song_id_asc"},
        {search_fixture(), 1, "hello", "title_降順"},
        {search_fixture(), 1, "", "title_降順"},
        {search_fixture(), 1, "o", "artist_昇順"},
        {sort_fixture(), 2, "", "artist_昇順"},
        {sort_fixture(), 2, "a", "artist_昇順"},
        {sort_fixture(), 2, "a", "song_id_降順"},
        // An id that is no number fails the list that shows it, not one that hides it.
        {letter_id, 3, "", "song_id_asc"},
        {letter_id, 3, "hello", "song_id_asc"},
        {letter_id, 3, "", "title_昇順"},
        {letter_id, 3, "a", "song_id_asc"},
        {long_database, 4, "hello", "song_id_降順"},
        {long_database, 4, "hello", "song_id_昇順"},
        {long_database, 4, "", "title_昇順"},
        // Keys that extend the one before look among its rows; others, a
        // new sort or new entries start again.
        {search_fixture(), 5, "h", "song_id_asc"},
        {search_fixture(), 5, "he", "song_id_asc"},
        {search_fixture(), 5, "hel", "title_昇順"},
        {search_fixture(), 5, "hell", "title_昇順"},
        {search_fixture(), 5, "hellx", "title_昇順"},
        {search_fixture(), 5, "hell", "title_昇順"},
        {search_fixture(), 5, " HELLO", "title_昇順"},
        {search_fixture(), 5, "\xed\xa0\x80", "title_昇順"},
        {search_fixture(), 5, "\xed\xa0\x80x", "title_昇順"},
        {search_fixture(), 5, "", "title_昇順"},
        {search_fixture(), 5, "o", "title_昇順"},
        {long_database, 6, "oth", "title_昇順"},
        {long_database, 6, "othe", "song_id_降順"},
        {long_database, 7, "other", "song_id_降順"},
        {letter_id, 8, "a", "song_id_asc"},
        {letter_id, 8, "ab", "song_id_asc"},
        {letter_id, 8, "h", "title_昇順"},
        {letter_id, 8, "he", "title_昇順"},
        // An element that is no object fails every list, searched or not.
        {with_number, 9, "", "title_昇順"},
        {with_number, 9, "a", "title_昇順"},
        {with_number, 9, "ab", "title_昇順"},
    };
    // One `ListedOrder` serves every step, so whatever it keeps from earlier steps shapes the
    // later answers.
    mde::editor::ListedOrder order;
    for (const Step& step : steps) {
        std::string expected;
        std::string given;
        // Both answers are turned into text, and a failure into its message. A kept order that
        // returns rows where `list_positions` throws, or the reverse, then fails the comparison.
        try {
            expected =
                ::testing::PrintToString(list_positions(step.entries, step.search, step.sort_key));
        } catch (const std::exception& e) {
            expected = e.what();
        }
        try {
            given = ::testing::PrintToString(
                order.positions(step.entries, step.revision, step.search, step.sort_key));
        } catch (const std::exception& e) {
            given = e.what();
        }
        EXPECT_EQ(given, expected)
            << step.revision << " / " << step.search << " / " << step.sort_key;
    }
}

// Gives the same order as song_id_asc with no search, and empty for no entries.
TEST(OrderBySongId, GivesTheStableAscendingPermutation) {
    EXPECT_EQ(order_by_song_id(sort_fixture()), (Positions{5, 2, 7, 0, 4, 1, 6, 8, 3}));
    EXPECT_EQ(order_by_song_id({}), Positions{});
}

// A text id that is no number throws `NotAWholeNumber`, and an element that is no object throws
// `std::runtime_error`.
TEST(OrderBySongId, RefusesWhatTheListRefuses) {
    EXPECT_THROW(order_by_song_id(entries_from(R"([{"song_id": 2}, {"song_id": "x"}])")),
                 mde::editor::NotAWholeNumber);
    EXPECT_THROW(order_by_song_id(entries_from(R"([{"song_id": 2}, []])")), std::runtime_error);
}

// A row shows the id's text form, two spaces, then the title's text form. A missing field gives
// empty text, a long id keeps all its digits and "007" stays as written.
TEST(RowText, ShowsIdAndTitleByTheirTextForms) {
    struct Case {
        const char* entry;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"song_id": 7, "title": "夜"})", "7  夜"},
        {R"({"title": "x", "song_id": "007"})", "007  x"},
        {R"({"title": "x"})", "  x"},
        {R"({"song_id": -123456789012345678901234567890})", "-123456789012345678901234567890  "},
        {R"({"song_id": 1.5, "title": ["a", 2]})", "1.5  [\"a\", 2]"},
        {"{}", "  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_text(json::parse(c.entry)), c.expected);
    }
}

}  // namespace
