/*
 * Tests the song list: the top bar's sort selector and search field, how searches match, six sort
 * orders with stable ties, how each rebuild selects and loads the first row, what happens when a
 * sort or open fails, and re-ordering the document by song_id. LongSongListTest opens 1000 songs
 * and checks that the tree holds items only for the rows in view, while the separate scroll bar,
 * keys, wheel, clicks, searches, resizes and saves move that window over the whole filtered list.
 * Tests drive the app through AppTest's start, open, pick_sort and dialog answer queues, and read
 * Tk state back with tk.call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "support/tk/hostile_texts.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::entry;
using mde::testing::song;
using mde::testing::write_file;

using SongListTest = AppTest;

// Their order in the top bar is checked by the layout tests.
TEST_F(SongListTest, TopBarHoldsTheSortSelectorAndTheSearchField) {
    start();
    EXPECT_EQ(tk.call({app->paths.sort_label, "cget", "-text"}), "並び替え");
    EXPECT_EQ(tk.call({app->paths.search_label, "cget", "-text"}), "検索");
    const std::string& combo = app->paths.sort_combo;
    // The listed choices are the Japanese labels, while the text shown at first is the key
    // song_id_asc, which is not among them.
    const std::vector<std::string> choices = tk::split_list(tk.call({combo, "cget", "-values"}));
    EXPECT_EQ(choices, (std::vector<std::string>{"song_id_昇順", "song_id_降順", "title_昇順",
                                                 "title_降順", "artist_昇順", "artist_降順"}));
    EXPECT_EQ(tk.call({combo, "get"}), "song_id_asc");

    // Every choice shows whole beside the arrow, and typing cannot make a new one.
    tk.call({"update"});
    // An empty answer means the style names no font, so the default font is measured instead.
    const std::string font = tk.call({"ttk::style", "lookup", "TCombobox", "-font"});
    // The arrow's width is taken as the combobox's height, so each choice's text plus that much
    // must fit in the width.
    const int arrow = std::stoi(tk.call({"winfo", "height", combo}));
    for (const std::string& choice : choices) {
        EXPECT_GE(
            std::stoi(tk.call({"winfo", "width", combo})),
            std::stoi(tk.call({"font", "measure", font.empty() ? "TkDefaultFont" : font, choice})) +
                arrow)
            << choice;
    }
    tk.call({"focus", "-force", combo});
    tk.call({"update"});
    // A typed letter must leave the text as it was, so the combobox cannot take free text.
    tk.call({"event", "generate", combo, "<KeyPress-a>"});
    EXPECT_EQ(tk.call({combo, "get"}), "song_id_asc");
    EXPECT_EQ(tk.call({app->paths.search_entry, "cget", "-width"}), "40");
    EXPECT_EQ(tk.call({app->paths.listbox, "cget", "-selectmode"}), "browse");
    EXPECT_EQ(tk.call({app->paths.listbox, "cget", "-show"}), "tree headings");
}

TEST_F(SongListTest, SearchFindsBySubstringOfIdTitleAndArtist) {
    start();
    open({entry({{"song_id", 1001}, {"title", "夜明けのBeat"}, {"artist", "Alpha"}}),
          entry({{"song_id", 1002}, {"title", "STRASSE"}, {"artist", "ẞeta"}}),
          entry({{"song_id", 1003}, {"title", "İstanbul"}, {"artist", "Ｆｕｌｌ"}}),
          entry({{"song_id", 1004}, {"title", "beat it"}, {"artist", "gamma"}})});
    // Each case sets the search and compares the rows shown as id, two spaces, title. Whitespace
    // alone, including the ideographic space, matches everything, and outer spaces are trimmed.
    // Words split by spaces must each match somewhere in id, title or artist, so beat alpha finds
    // only 1001, whose artist is Alpha. Matching is by lower case: İ lower-cases to i plus a
    // combining dot, so plain istanbul misses, and full-width letters are not folded to ASCII, so
    // full misses.
    const struct {
        std::string search;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {"1001  夜明けのBeat", "1002  STRASSE", "1003  İstanbul", "1004  beat it"}},
        {" \t\u3000", {"1001  夜明けのBeat", "1002  STRASSE", "1003  İstanbul", "1004  beat it"}},
        {"BEAT", {"1001  夜明けのBeat", "1004  beat it"}},
        {"beat", {"1001  夜明けのBeat", "1004  beat it"}},
        {"\u3000beat ", {"1001  夜明けのBeat", "1004  beat it"}},
        {"1001 夜", {"1001  夜明けのBeat"}},
        {"beat alpha", {"1001  夜明けのBeat"}},
        {"ß", {"1002  STRASSE"}},  // the artist's capital sharp s lower-cases to ß
        {"i̇stanbul", {"1003  İstanbul"}},
        {"istanbul", {}},
        {"ｆｕｌｌ", {"1003  İstanbul"}},
        {"full", {}},
        {"no such song", {}},
    };
    // Setting the search variable rebuilds the rows before set returns, as the comparison right
    // after it requires.
    for (const auto& c : cases) {
        app->search_var.set(c.search);
        EXPECT_EQ(rows(), c.rows) << c.search;
    }
}

// song_id values: the number 5 twice, the text 007, one missing, and two whole numbers too long
// for 64 bits. The id sorts put the missing id first, treat 007 as 7, and order the 29-digit id
// below the 30-digit one. The two 5s stay b then 曲, file order, in both directions.
TEST_F(SongListTest, SixSortsAndTheInitialTextKeepTiesInFileOrder) {
    start();
    open({entry({{"song_id", 5}, {"title", "b"}, {"artist", "ｂ"}}),
          entry({{"song_id", "007"}, {"title", "B"}, {"artist", "さ"}}),
          entry({{"title", "サ"}, {"artist", "A"}}), entry({{"song_id", 5}, {"title", "曲"}}),
          entry({{"song_id", json::Value::integer_from_digits("123456789012345678901234567890")},
                 {"title", "ｂ"},
                 {"artist", "a"}}),
          entry({{"song_id", json::Value::integer_from_digits("12345678901234567890123456789")},
                 {"title", "さ"},
                 {"artist", "a"}})});
    const std::string big = "123456789012345678901234567890  ｂ";
    const std::string less_big = "12345678901234567890123456789  さ";
    // The key song_id_asc and its label song_id_昇順 give the same order. For artists the entry with
    // none comes first going up, and big and less_big, both artist a, keep file order in both
    // directions.
    const struct {
        std::string sort;
        std::vector<std::string> rows;
    } cases[] = {
        {"song_id_asc", {"  サ", "5  b", "5  曲", "007  B", less_big, big}},
        {"song_id_昇順", {"  サ", "5  b", "5  曲", "007  B", less_big, big}},
        {"song_id_降順", {big, less_big, "007  B", "5  b", "5  曲", "  サ"}},
        // By code point: B, b, hiragana, katakana, kanji, full-width ｂ.
        {"title_昇順", {"007  B", "5  b", less_big, "  サ", "5  曲", big}},
        {"title_降順", {big, "5  曲", "  サ", less_big, "5  b", "007  B"}},
        {"artist_昇順", {"5  曲", "  サ", big, less_big, "007  B", "5  b"}},
        {"artist_降順", {"5  b", "007  B", big, less_big, "  サ", "5  曲"}},
    };
    // pick_sort chooses the item in the selector, which rebuilds the rows in that order.
    for (const auto& c : cases) {
        pick_sort(c.sort);
        EXPECT_EQ(rows(), c.rows) << c.sort;
    }
}

TEST_F(SongListTest, RebuildSelectsTheFirstRowAndFillsTheFormBeforeItReturns) {
    start();
    open({song(1, "first"), song(2, "second"), song(3, "third")});
    // open leaves the first row selected and the form filled with its entry.
    EXPECT_EQ(selected_rows(), (std::vector<std::string>{"1  first"}));
    EXPECT_EQ(app->form_view().var("title").get(), "first");

    app->form_view().var("title").set("unsaved edit");
    // The queued No answers the unsaved-changes question that the next rebuild asks, so the edit
    // is dropped.
    dialogs.yes_no_cancel_answers.push_back(mde::Answer::No);  // dropped
    app->search_var.set("thi");                                // no event handled in between
    EXPECT_EQ(app->form_view().var("title").get(), "third");
    EXPECT_EQ(app->form_view().var("song_id").get(), "3");
    // filtered_indices holds the document positions of the shown rows; only third, at position 2,
    // matches thi.
    EXPECT_EQ(app->filtered_indices(), (std::vector<std::size_t>{2}));

    // No match: no row, nothing selected, the form keeps what it shows.
    app->search_var.set("zzz");
    // Pending events are run so any late handler would show by changing the form.
    tk.process_events();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(selected_rows().empty());
    EXPECT_FALSE(app->selected_position().has_value());
    EXPECT_EQ(app->form_view().var("title").get(), "third");
}

TEST_F(SongListTest, PickingTheShownItemAgainReloadsTheFirstRow) {
    start();
    open({song(2, "b"), song(1, "a")});
    pick_sort("title_昇順");
    app->form_view().var("title").set("edited");
    dialogs.yes_no_cancel_answers.push_back(mde::Answer::No);  // dropped
    // Choosing the item already shown still rebuilds, asks about the edit and loads the first row
    // again.
    pick_sort("title_昇順");
    EXPECT_EQ(app->form_view().var("title").get(), "a");
}

TEST_F(SongListTest, ClickingARowLoadsItsEntry) {
    start();
    open({song(1, "one"), song(2, "two")});
    // Setting the tree's selection and running events fires the same handler a click would.
    tk.call({app->paths.listbox, "selection", "set", tk::List{"1"}});
    tk.process_events();
    EXPECT_EQ(app->selected_position(), 1u);
    EXPECT_EQ(app->form_view().var("title").get(), "two");
}

TEST_F(SongListTest, SelectionSurvivesSelectingTextElsewhere) {
    start();
    open({song(1, "one"), song(2, "two")});
    tk.call({app->paths.listbox, "selection", "set", tk::List{"1"}});
    tk.process_events();
    // Selecting text in another entry, in the search field and again in the other entry must not
    // clear the selected row.
    tk.call({"ttk::entry", ".elsewhere"});
    tk.call({".elsewhere", "insert", "0", "some text"});
    tk.call({".elsewhere", "selection", "range", "0", "end"});
    tk.call({app->paths.search_entry, "selection", "range", "0", "end"});
    tk.call({".elsewhere", "selection", "range", "0", "end"});
    tk.process_events();
    EXPECT_EQ(app->selected_position(), 1u);
}

TEST_F(SongListTest, RowsShowHostileTextsAsTheyAre) {
    start();
    json::Array data;
    for (const std::string& text : mde::testing::hostile_texts()) {
        data.push_back(song(1, text));
    }
    open(data);
    std::vector<std::string> expected;
    for (const std::string& text : mde::testing::hostile_texts()) {
        expected.push_back("1  " + text);
    }
    EXPECT_EQ(rows(), expected);
    // The last hostile text also goes through the search, which must not run it either.
    app->search_var.set(mde::testing::hostile_texts().back());
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SongListTest, OtherKindsOfValuesShowByTheirJsonText) {
    start();
    pick_sort("title_昇順");
    // Sorting by title is chosen before open, and again after it, so the rows are rebuilt under
    // that sort.
    open({entry({{"song_id", 1.5},
                 {"title", json::Value(json::Array{json::Value(1), json::Value(2)})}}),
          entry({{"song_id", true}, {"title", json::Value(json::Object{{"a", json::Value(1)}})}}),
          entry({{"song_id", nullptr}, {"title", 100.0}})});
    pick_sort("title_昇順");
    // Values that are not strings show as their JSON text: 100.0 keeps its decimal point and
    // arrays and objects get a space after each comma or colon. The expected order matches the
    // code points of the shown titles, since 1 comes before [ and [ before {.
    EXPECT_EQ(rows(), (std::vector<std::string>{"null  100.0", "1.5  [1, 2]", "true  {\"a\": 1}"}));
}

TEST_F(SongListTest, RebuildFromTheSelectorThatFailsKeepsTheRowsAndSaysNothing) {
    start();
    pick_sort("title_昇順");
    // abc cannot be ordered as a number, so a sort by song_id cannot be built for this list.
    open({song(1, "b"), entry({{"song_id", "abc"}, {"title", "a"}})});
    EXPECT_EQ(rows(), (std::vector<std::string>{"abc  a", "1  b"}));
    const auto log_before = log_messages();
    // The failed id sort keeps the title-order rows and their positions, writes no log line and
    // shows no dialog.
    pick_sort("song_id_昇順");
    EXPECT_EQ(rows(), (std::vector<std::string>{"abc  a", "1  b"}));
    EXPECT_EQ(app->filtered_indices(), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(log_messages(), log_before);
    // The one dialog asked is the file dialog inside open.
    EXPECT_TRUE(dialogs.asked.size() == 1u);  // the open dialog alone
    // A later search rebuild under the same failing sort still keeps the title-order rows.
    app->search_var.set("a");
    EXPECT_EQ(rows(), (std::vector<std::string>{"abc  a", "1  b"}));
}

TEST_F(SongListTest, OpenWhoseListCannotBeBuiltChangesNothing) {
    start();
    open({song(1, "kept")});
    // data[1] is the number 3, not an object, so the list cannot be built from this file.
    write_file("bad.json", database_text({song(2, "x"), json::Value(3)}));
    dialogs.paths.push_back("bad.json");
    app->cmd_open();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message,
              "JSONの読み込みに失敗しました。\nbad.json: data[1] is a whole number, not an object");
    // After the error the path, the entries, the rows and the form all still hold what the earlier
    // open gave.
    EXPECT_EQ(app->document().path(), "music_data.json");
    EXPECT_EQ(app->document().entries().size(), 1u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"1  kept"}));
    EXPECT_EQ(app->form_view().var("title").get(), "kept");
}

TEST_F(SongListTest, ReselectsTheSavedEntryByItsPosition) {
    start();
    open({song(7, "other with the same id"), song(7, "saved"), song(8, "x")});
    // The argument is a document position, not an id: two entries share id 7, and position 1
    // selects the second, titled saved.
    app->after_save_refresh_select(1);
    EXPECT_EQ(app->selected_position(), 1u);
    EXPECT_EQ(app->form_view().var("title").get(), "saved");

    // Hidden by the search: the first visible row stays selected.
    app->search_var.set("x");
    // With search x hiding position 1, the first visible row, position 2, is selected instead.
    app->after_save_refresh_select(1);
    EXPECT_EQ(app->selected_position(), 2u);
    EXPECT_EQ(app->form_view().var("title").get(), "x");
}

TEST_F(SongListTest, ReorderByIdMovesEntriesAndKeepsTheListsOwnOrder) {
    start();
    // The entry titled none has no song_id.
    open({song(3, "same"), song(1, "same"), song(2, "a"), entry({{"title", "none"}})});
    pick_sort("title_昇順");
    EXPECT_EQ(rows(), (std::vector<std::string>{"2  a", "  none", "3  same", "1  same"}));
    app->cmd_sort_by_id();
    std::vector<std::string> titles;
    for (const json::Value& e : app->document().entries()) {
        titles.push_back(std::string(e.as_object().at("title").as_string()));
    }
    // The document now runs by id with the missing id first: none, then ids 1, 2 and 3.
    EXPECT_EQ(titles, (std::vector<std::string>{"none", "same", "a", "same"}));
    // The list keeps sorting by title; only the tie between the two same titles changes, following
    // the new document order, id 1 before id 3.
    EXPECT_EQ(rows(), (std::vector<std::string>{"2  a", "  none", "1  same", "3  same"}));
    EXPECT_EQ(app->status_var.get(), "song_idで並び替えました");
    const auto messages = log_messages();
    ASSERT_GE(messages.size(), 2u);
    // The status line is logged before the INFO line for the sort.
    EXPECT_EQ(messages[messages.size() - 2], "[STATUS] song_idで並び替えました");
    EXPECT_EQ(messages.back(), "[INFO] sort by song_id");
}

// Songs already in id order: the status as for any re-order, but no change
// to undo and nothing unsaved.
TEST_F(SongListTest, ReorderOfSongsAlreadyInOrderIsNoChange) {
    start();
    open({song(1, "a"), song(2, "b")});
    // The status is set as for any re-order, but an unchanged order records no undo step and
    // nothing unsaved.
    app->cmd_sort_by_id();
    EXPECT_EQ(app->status_var.get(), "song_idで並び替えました");
    EXPECT_FALSE(app->document().unsaved());
    EXPECT_FALSE(app->document().can_undo());
}

// 検索 holds at most 1,000 characters: a longer paste is cut, and the
// status line says so.
TEST_F(SongListTest, ALongSearchTextIsCutToAThousandCharacters) {
    start();
    open({song(1, "曲"), song(2, "b")});
    std::string pasted;
    // 1500 characters of 曲, three bytes each in UTF-8, so 4500 bytes.
    for (int i = 0; i < 1500; ++i) {
        pasted += "曲";
    }
    app->search_var.set(pasted);
    tk.call({"update", "idletasks"});
    // The first 3000 bytes are exactly the first 1000 characters, since each character takes three
    // bytes.
    EXPECT_EQ(app->search_var.get(), pasted.substr(0, 3000));
    // Tcl's string length counts characters, not bytes, so 1000 shows the cut is by characters.
    EXPECT_EQ(tk.call({"string", "length", tk.call({app->paths.search_entry, "get"})}), "1000");
    EXPECT_EQ(app->status_var.get(), "検索は1000文字までです。それより後は切り捨てました");
    // A run of 1000 曲 is found in no title, so no row matches.
    EXPECT_TRUE(rows().empty());
}

TEST_F(SongListTest, ReorderWithALetterIdShowsTheDialogAndMovesNothing) {
    start();
    pick_sort("title_昇順");
    open({song(2, "b"), entry({{"song_id", "abc"}, {"title", "a"}}), song(1, "c")});
    const std::string status_before = app->status_var.get();
    app->cmd_sort_by_id();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    const mde::testing::AskedDialog error = dialogs.of_kind("error")[0];
    EXPECT_EQ(error.title, "エラー");
    // The message starts with the heading, a newline and the entry's path data[1].song_id; the log
    // line carries only the part after the newline.
    EXPECT_EQ(error.message.rfind("並び替えに失敗しました。\ndata[1].song_id: ", 0), 0u)
        << error.message;
    EXPECT_EQ(log_messages().back(),
              "[ERROR] sort_by_id failed: " + error.message.substr(error.message.find('\n') + 1));
    // A failed re-order leaves the entries in file order and the status line as it was.
    EXPECT_EQ(app->document().entries()[0].as_object().at("title").as_string(), "b");
    EXPECT_EQ(app->document().entries()[1].as_object().at("title").as_string(), "a");
    EXPECT_EQ(app->status_var.get(), status_before);
}

}  // namespace

namespace {

// A list longer than the window: the tree holds the rows in view, the rest
// are rows of the whole list all the same.
class LongSongListTest : public AppTest {
  protected:
    // Songs get ids 1 to 1000 and titles song 1 to song 1000, so row r shows song r+1 while the
    // list is in id order.
    static constexpr std::size_t kSongs = 1000;

    void SetUp() override {
        start();
        json::Array data;
        for (std::size_t i = 1; i <= kSongs; ++i) {
            data.push_back(song(static_cast<int>(i), "song " + std::to_string(i)));
        }
        open(data);
        // update lays out the window so the tree has a height and page_rows has a value.
        tk.call({"update"});
    }

    const mde::SongListView& list() { return app->song_list_view(); }

    // The texts of the items the tree holds, top to bottom.
    std::vector<std::string> items() {
        std::vector<std::string> texts;
        for (const std::string& id :
             tk::split_list(tk.call({app->paths.listbox, "children", ""}))) {
            texts.push_back(tk.call({app->paths.listbox, "item", id, "-text"}));
        }
        return texts;
    }

    // Whether the tree holds the rows in view and no others: those that fit
    // from the top row, and the one cut by the bottom edge, each item named
    // by its song's position and showing its texts.
    void expect_tree_shows_the_view() {
        // top_row is the first row in view as a row of the whole filtered list.
        const std::size_t top = list().top_row();
        const std::vector<std::string> all = rows();
        ASSERT_LE(top, all.size());
        // The rows in view are the page_rows whole rows plus the one cut by the bottom edge, but
        // no more than remain: with top 995 and 20 rows a page, min(5, 21) gives 5 items.
        const std::size_t count = std::min(all.size() - top, list().page_rows() + 1);
        EXPECT_EQ(items(), std::vector<std::string>(all.begin() + static_cast<long>(top),
                                                    all.begin() + static_cast<long>(top + count)));
        std::vector<std::string> ids;
        std::vector<std::string> artists;
        std::vector<std::string> shown_ids;
        std::vector<std::string> shown_artists;
        for (std::size_t row = top; row < top + count; ++row) {
            // Each item's id is the document position of its row as text, and its artist column
            // shows the view's artist_text for that row.
            ids.push_back(std::to_string(app->filtered_indices().at(row)));
            artists.push_back(list().artist_text(row));
        }
        for (const std::string& id :
             tk::split_list(tk.call({app->paths.listbox, "children", ""}))) {
            shown_ids.push_back(id);
            shown_artists.push_back(tk.call({app->paths.listbox, "set", id, "artist"}));
        }
        EXPECT_EQ(shown_ids, ids);
        EXPECT_EQ(shown_artists, artists);
        // The tree itself never scrolls; the separate scroll bar shows the window over the whole
        // list, from top/total to (top+page)/total capped at 1. With top 500 of 1000 and a page of
        // 20 that is 0.5 to 0.52.
        EXPECT_EQ(std::stod(tk::split_list(tk.call({app->paths.listbox, "yview"})).at(0)), 0.0);
        const std::vector<std::string> bar = tk::split_list(tk.call({list().scroll_bar(), "get"}));
        ASSERT_EQ(bar.size(), 2u);
        const auto total = static_cast<double>(all.size());
        EXPECT_NEAR(std::stod(bar[0]), static_cast<double>(top) / total, 1e-6);
        EXPECT_NEAR(std::stod(bar[1]),
                    std::min(1.0, static_cast<double>(top + list().page_rows()) / total), 1e-6);
    }

    // The ids of the items the tree has selected.
    std::vector<std::string> tree_selection() {
        return tk::split_list(tk.call({app->paths.listbox, "selection"}));
    }

    void scroll_bar(std::initializer_list<tk::Word> args) {
        // The scroll bar's command prefix plus the arguments is run as Tk runs it when the bar is
        // dragged or clicked.
        std::vector<tk::Word> words = {tk.call({list().scroll_bar(), "cget", "-command"})};
        words.insert(words.end(), args.begin(), args.end());
        tk.call({"eval", tk::List(words)});
        tk.call({"update"});
    }

    void press(const std::string& key) {
        // Focus is forced so the generated key goes to the tree.
        tk.call({"focus", "-force", app->paths.listbox});
        tk.call({"event", "generate", app->paths.listbox, "<KeyPress-" + key + ">"});
        tk.call({"update"});
    }
};

TEST_F(LongSongListTest, TreeHoldsOnlyTheRowsInView) {
    EXPECT_GT(list().page_rows(), 5u);
    EXPECT_LT(list().page_rows(), 100u);
    EXPECT_EQ(list().top_row(), 0u);
    expect_tree_shows_the_view();
    // The first song is at position 0, so its item id is 0.
    EXPECT_EQ(tree_selection(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(rows().size(), kSongs);
}

TEST_F(LongSongListTest, ScrollBarMovesTheViewOverTheWholeListAndKeepsTheSelection) {
    const std::size_t page = list().page_rows();
    app->form_view().var("title").set("unsaved edit");
    const struct {
        std::vector<std::string> args;
        std::size_t top;
    } cases[] = {
        {{"moveto", "0.5"}, 500},
        {{"scroll", "3", "units"}, 503},
        {{"scroll", "-1", "units"}, 502},
        {{"scroll", "1", "pages"}, 502 + page},
        {{"scroll", "-1", "pages"}, 502},
        {{"moveto", "1"}, kSongs - page},
        {{"scroll", "5", "units"}, kSongs - page},
        {{"moveto", "-0.5"}, 0},
        {{"scroll", "-5", "units"}, 0},
    };
    // moveto 0.5 puts row 500 on top, units move by one row, pages by page_rows, and moveto 1 or
    // scrolling past the end stops at kSongs - page so the last page is full; negative positions
    // stop at 0. Cases run in order, each from where the last left off.
    for (const auto& c : cases) {
        std::vector<tk::Word> words = {tk.call({list().scroll_bar(), "cget", "-command"})};
        words.insert(words.end(), c.args.begin(), c.args.end());
        tk.call({"eval", tk::List(words)});
        tk.call({"update"});
        const std::string label = c.args[0] + " " + c.args[1];
        EXPECT_EQ(list().top_row(), c.top) << label;
        expect_tree_shows_the_view();
        // Scrolling moves neither the selected row nor the form, so the unsaved edit stays with no
        // question asked.
        EXPECT_EQ(app->selected_position(), 0u) << label;
        // The tree shows the selection only when row 0's item is in it, which is only at top 0.
        EXPECT_EQ(tree_selection(),
                  c.top == 0 ? std::vector<std::string>{"0"} : std::vector<std::string>{})
            << label;
    }
    EXPECT_EQ(app->form_view().var("title").get(), "unsaved edit");
}

TEST_F(LongSongListTest, KeysMoveTheSelectionOverTheWholeListAndTheFormFollows) {
    const std::size_t page = list().page_rows();
    // Up at the first row and Down at the last change nothing, End and Home go to the ends, and
    // Prior and Next move by page_rows. Each move loads the form with song row+1 and scrolls so
    // the selected row is wholly in view.
    const struct {
        std::string key;
        std::size_t row;
    } cases[] = {
        {"Down", 1},
        {"Down", 2},
        {"Up", 1},
        {"Up", 0},
        {"Up", 0},
        {"End", kSongs - 1},
        {"Down", kSongs - 1},
        {"Prior", kSongs - 1 - page},
        {"Home", 0},
        {"Next", page},
        {"Next", 2 * page},
        {"Prior", page},
    };
    for (const auto& c : cases) {
        press(c.key);
        EXPECT_EQ(app->selected_position(), c.row) << c.key;
        EXPECT_EQ(app->form_view().var("title").get(), "song " + std::to_string(c.row + 1))
            << c.key;
        EXPECT_EQ(tree_selection(), (std::vector<std::string>{std::to_string(c.row)})) << c.key;
        EXPECT_LE(list().top_row(), c.row) << c.key;
        EXPECT_LT(c.row, list().top_row() + page) << c.key;
        expect_tree_shows_the_view();
    }
}

TEST_F(LongSongListTest, WheelScrollsWithoutMovingTheSelection) {
    app->form_view().var("title").set("unsaved edit");
    tk.call({"focus", "-force", app->paths.listbox});
    // Button-4 and Button-5 scroll 5 rows up or down; MouseWheel moves one row for each 120 of
    // delta, negative going down, so -240 moves two. The last Button-4, from 2, stops at 0.
    const struct {
        std::vector<std::string> event;
        std::size_t top;
    } cases[] = {
        {{"<Button-5>"}, 5},
        {{"<Button-5>"}, 10},
        {{"<Button-4>"}, 5},
        {{"<MouseWheel>", "-delta", "-120"}, 6},
        {{"<MouseWheel>", "-delta", "-240"}, 8},
        {{"<MouseWheel>", "-delta", "120"}, 7},
        {{"<Button-4>"}, 2},
        {{"<Button-4>"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<tk::Word> words = {"event", "generate", app->paths.listbox};
        words.insert(words.end(), c.event.begin(), c.event.end());
        tk.call(words);
        tk.call({"update"});
        EXPECT_EQ(list().top_row(), c.top) << c.event[0];
        expect_tree_shows_the_view();
    }
    // Wheel scrolling moves neither the selected row nor the form, so the unsaved edit is
    // untouched.
    EXPECT_EQ(app->selected_position(), 0u);
    EXPECT_EQ(app->form_view().var("title").get(), "unsaved edit");
}

TEST_F(LongSongListTest, ClickInAScrolledViewSelectsThatRow) {
    // The view starts at row 500, so item 503 is in the tree to be clicked.
    scroll_bar({"moveto", "0.5"});
    tk.call({app->paths.listbox, "selection", "set", tk::List{"503"}});
    tk.process_events();
    EXPECT_EQ(app->selected_position(), 503u);
    EXPECT_EQ(app->form_view().var("title").get(), "song 504");
    // Away and back: the row stays selected, and is so in the tree again.
    scroll_bar({"moveto", "0"});
    EXPECT_TRUE(tree_selection().empty());
    EXPECT_EQ(app->selected_position(), 503u);
    scroll_bar({"moveto", "0.5"});
    EXPECT_EQ(tree_selection(), (std::vector<std::string>{"503"}));
    EXPECT_EQ(app->form_view().var("title").get(), "song 504");
}

TEST_F(LongSongListTest, RowCutByTheBottomEdgeComesIntoViewWhenClicked) {
    const std::size_t page = list().page_rows();
    // A click on a row selects it and has the tree show it whole.
    const std::string cut = std::to_string(page);
    tk.call({app->paths.listbox, "selection", "set", tk::List{cut}});
    tk.call({app->paths.listbox, "see", cut});
    tk.call({"update"});
    EXPECT_EQ(app->selected_position(), page);
    // see brings the cut row in whole by moving the view down one row.
    EXPECT_EQ(list().top_row(), 1u);
    expect_tree_shows_the_view();
}

TEST_F(LongSongListTest, SavedEntryFarDownIsSelectedAndScrolledIntoView) {
    // Position 900 lies far past the first page, so the view must move to show it.
    app->after_save_refresh_select(900);
    tk.call({"update"});
    EXPECT_EQ(app->selected_position(), 900u);
    EXPECT_EQ(app->form_view().var("title").get(), "song 901");
    EXPECT_LE(list().top_row(), 900u);
    EXPECT_LT(900u, list().top_row() + list().page_rows());
    EXPECT_EQ(tree_selection(), (std::vector<std::string>{"900"}));
    expect_tree_shows_the_view();
}

TEST_F(LongSongListTest, ResizeRefillsWithTheRowsThatFit) {
    const std::size_t page = list().page_rows();
    // The window's first size, whatever the screen made it.
    const std::string first = tk.call({"wm", "geometry", "."});
    // wm geometry gives WIDTHxHEIGHT+X+Y; the part before the first plus is the size to restore.
    const std::string first_size = first.substr(0, first.find('+'));
    tk.call({"wm", "geometry", ".", "1200x960"});
    tk.call({"update"});
    // A taller window fits more rows, and the tree refills to match.
    EXPECT_GT(list().page_rows(), page);
    expect_tree_shows_the_view();
    tk.call({"wm", "geometry", ".", first_size});
    tk.call({"update"});
    EXPECT_EQ(list().page_rows(), page);
    expect_tree_shows_the_view();
}

TEST_F(LongSongListTest, SearchRefillsTheTreeWithTheFoundRowsAlone) {
    scroll_bar({"moveto", "0.5"});
    // The search replaces the rows, so the view returns to the top even though it was at row 500.
    app->search_var.set("song 99");
    tk.call({"update"});
    // song 99 matches song 99 and song 990 to song 999, 11 rows, all of which fit in view.
    EXPECT_EQ(rows().size(), 11u);  // 99 and 990 to 999
    EXPECT_EQ(list().top_row(), 0u);
    EXPECT_EQ(items().size(), 11u);
    expect_tree_shows_the_view();
    // song 99 is at document position 98, which names its item.
    EXPECT_EQ(tree_selection(), (std::vector<std::string>{"98"}));
}

// A key that leaves the rows as they were changes nothing in view: the first
// row stays selected in the tree and shown in the form.
TEST_F(LongSongListTest, SearchThatKeepsTheRowsKeepsTheFirstRowSelectedAndShown) {
    // The three texts differ only in case, so each rebuild yields the same rows, and the first row
    // stays selected, focused and loaded.
    for (const char* search : {"song 99", "SONG 99", "Song 99"}) {
        app->search_var.set(search);
        tk.call({"update"});
        SCOPED_TRACE(search);
        EXPECT_EQ(rows().size(), 11u);
        expect_tree_shows_the_view();
        EXPECT_EQ(tree_selection(), (std::vector<std::string>{"98"}));
        // The tree's focus item, where keys act, stays on the first row too.
        EXPECT_EQ(tk.call({app->paths.listbox, "focus"}), "98");
        EXPECT_EQ(app->selected_position(), 98u);
        EXPECT_EQ(app->form_view().var("title").get(), "song 99");
    }
}

// The tree keeps the items whose song stays in their place: the texts they
// show follow their song all the same, and the others are made anew.
TEST_F(LongSongListTest, ItemsKeptInTheirPlaceShowTheirSongsNewTexts) {
    // The cases run in order on shared state: save a rename of the first row, delete the fourth
    // row, undo the delete, undo the save, then scroll one row. After each, the first item must
    // show the title expected for the first row in view.
    const struct {
        const char* label;
        std::function<void()> change;
        std::string first_title;
    } cases[] = {
        {"title and artist of the first row saved",
         [&] {
             app->form_view().var("title").set("renamed");
             app->form_view().var("artist").set("someone");
             app->form_view().var("genre").set("g");
             app->form_view().var("bga_filename").set("b");
             EXPECT_TRUE(app->cmd_save_one());
         },
         "renamed"},
        {"the fourth row deleted",
         [&] {
             tk.call({app->paths.listbox, "selection", "set", tk::List{"3"}});
             tk.process_events();
             // The queued true answers yes to the delete question.
             dialogs.yes_no_answers.push_back(true);
             app->cmd_delete();
         },
         "renamed"},
        {"the delete undone", [&] { app->cmd_undo(); }, "renamed"},
        {"the save undone", [&] { app->cmd_undo(); }, "song 1"},
        {"a line down",
         [&] {
             // One row down brings song 2 to the top.
             scroll_bar({"scroll", "1", "units"});
         },
         "song 2"},
    };
    for (const auto& c : cases) {
        c.change();
        tk.call({"update"});
        SCOPED_TRACE(c.label);
        expect_tree_shows_the_view();
        // find rather than equality, since the item text holds the id before the title.
        const std::string first =
            tk::split_list(tk.call({app->paths.listbox, "children", ""})).at(0);
        EXPECT_NE(tk.call({app->paths.listbox, "item", first, "-text"}).find(c.first_title),
                  std::string::npos);
    }
    // With the delete undone, all 1000 songs are rows again.
    EXPECT_EQ(rows().size(), kSongs);
}

}  // namespace
