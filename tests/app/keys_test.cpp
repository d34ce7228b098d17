// The keyboard: the window-wide keys, the search field's and the list's own
// keys, and where the focus goes after a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/keys_fixture.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::KeysTest;
using mde::testing::song;
using mde::testing::write_file;

TEST_F(KeysTest, OpeningGivesTheListTheFocus) {
    EXPECT_EQ(focus(), app->paths.listbox);
    // The arrows work at once: the next song is shown. Tk hands a generated key
    // only to a window of the display's focus, which a test window beside this
    // one may hold: the window takes it back first.
    tk.call({"focus", "-force", app->paths.listbox});
    tk.call({"event", "generate", app->paths.listbox, "<KeyPress-Down>"});
    tk.process_events();
    EXPECT_EQ(app->form_view().var("title").get(), "two");
}

TEST_F(KeysTest, CtrlOOpensAndAsksFirstAboutUnsavedChanges) {
    // The added song is an unsaved change, so Ctrl+O must ask first; clearing the asked list
    // counts only the dialogs that Ctrl+O raises.
    add_song(1003, "four");
    dialogs.asked.clear();
    // Cancelled at the question: no file dialog.
    press(app->paths.search_entry, "<Control-o>");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "yes_no_cancel");

    write_file("other.json", database_text({song(7, "other")}));
    dialogs.yes_no_cancel_answers.push_back(mde::Answer::No);
    dialogs.paths.push_back("other.json");
    press(app->paths.field_of("title"), "<Control-o>");
    // Three dialogs: the cancelled question, the question answered No (open without saving), and
    // the file dialog that returned other.json.
    EXPECT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(app->document().path(), "other.json");
    EXPECT_EQ(rows(), (std::vector<std::string>{"7  other"}));
}

TEST_F(KeysTest, CtrlNStartsANewSongWithTheFocusInTitle) {
    press(app->paths.listbox, "<Control-n>");
    // A new song takes the ID after the highest one, 1002, and no row stays selected.
    EXPECT_EQ(app->form_view().var("song_id").get(), "1003");
    EXPECT_EQ(app->selected_position(), std::nullopt);
    EXPECT_EQ(focus(), app->paths.field_of("title"));
}

TEST_F(KeysTest, RefusedSaveNamesTheEmptyFieldsAndFocusesTheFirst) {
    // artist and bga_filename stay empty, so the error names both, and the focus goes to artist,
    // the first of them.
    app->cmd_new();
    app->form_view().var("title").set("t");
    app->form_view().var("genre").set("g");
    app->cmd_save_one();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message,
              "必須項目（title/artist/genre/bga_filename）は空にできません。\n"
              "空の項目：artist, bga_filename");
    EXPECT_EQ(focus(), app->paths.field_of("artist"));
}

TEST_F(KeysTest, CtrlFSelectsTheSearchTextAndEscapeClearsIt) {
    // "t" matches "two" and "three" but not "one".
    app->search_var.set("t");
    EXPECT_EQ(rows().size(), 2u);
    press(app->paths.field_of("genre"), "<Control-f>");
    EXPECT_EQ(focus(), app->paths.search_entry);
    EXPECT_EQ(tk.call({app->paths.search_entry, "selection", "present"}), "1");
    EXPECT_EQ(tk.call({app->paths.search_entry, "index", "sel.first"}), "0");
    // The whole one-character search text is selected, from 0 to 1.
    EXPECT_EQ(tk.call({app->paths.search_entry, "index", "sel.last"}), "1");

    press(app->paths.search_entry, "<Escape>");
    EXPECT_EQ(app->search_var.get(), "");
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(KeysTest, DeleteInTheListAsksWithNoAsTheDefault) {
    // Down selects the second song, 1001 "two", which both questions must name.
    press(app->paths.listbox, "<KeyPress-Down>");
    dialogs.asked.clear();
    press(app->paths.listbox, "<Delete>");  // declined
    dialogs.yes_no_answers.push_back(true);
    press(app->paths.listbox, "<Delete>");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    for (const mde::testing::AskedDialog& asked : dialogs.asked) {
        EXPECT_EQ(asked.kind, "yes_no");
        EXPECT_EQ(asked.message, "songID（1001）のデータを削除しますか？\n『two』");
        EXPECT_EQ(asked.default_button, "no");
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000  one", "1002  three"}));
}

using LastJsonMissingTest = AppTest;

TEST_F(LastJsonMissingTest, SaysSoInTheStatusLineWithoutADialog) {
    // The last database lies in a folder that does not exist; the status line names only its file,
    // while the log keeps the whole path.
    write_file("config.json", "{\"last_json\": \"gone/music_data.json\"}");
    start();
    EXPECT_EQ(app->status_var.get(), "前回のファイルが見つかりません：music_data.json");
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[WARN] last database not found: gone/music_data.json",
                                        "[INFO] App started"}));
}

}  // namespace
