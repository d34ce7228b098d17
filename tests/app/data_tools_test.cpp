// The tools for a large song list: the check at every open and its window,
// filling the missing keys, the bulk change and the duplicate of a song.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_fixture.hpp"
#include "database/database_file.hpp"
#include "json/reader.hpp"
#include "support/tk/text.hpp"

namespace mde::testing {
namespace {

// The fixture starts the app. Its helpers select a list row, read stored entries by position, read
// the check window's rows, and count exact log lines.
class DataToolsTest : public AppTest {
  protected:
    void SetUp() override { start(); }

    // Selects the row of the entry at `position`, as a click does.
    void click(std::size_t position) {
        // Processing events after setting the selection lets the app's selection handler load the
        // song into the form, as a real click would.
        tk.call({app->paths.listbox, "selection", "set", tk::List{std::to_string(position)}});
        tk.process_events();
    }

    const json::Object& stored(std::size_t position) {
        return app->document().entries()[position].as_object();
    }

    // The check window's rows, each "song_id|title|key|problem".
    std::vector<std::string> check_rows() {
        const std::string tree = app->check_window()->tree();
        std::vector<std::string> rows;
        // The children of the empty item are the tree's top-level rows, listed in display order.
        for (const std::string& item : tk::split_list(tk.call({tree, "children", ""}))) {
            std::string row;
            for (const std::string& value :
                 tk::split_list(tk.call({tree, "item", item, "-values"}))) {
                row += (row.empty() ? "" : "|") + value;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Counts exact matches, so a message that was logged twice shows up as 2.
    int count_of(const std::string& message) {
        const std::vector<std::string> messages = log_messages();
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }
};

TEST_F(DataToolsTest, AnOpenTellsHowManyFindingsTheCheckMadeWithoutADialog) {
    // Two songs share song_id 1, and one entry holds nothing but a song_id. The check reports 3
    // findings among them.
    open({added_song(1, "a"), entry({{"song_id", json::Value(2)}}), added_song(1, "c")});
    EXPECT_EQ(app->status_var.get(),
              "読み込み完了（確認が必要な項目が 3 件あります：ツール → データの検査）");
    EXPECT_EQ(count_of("[WARN] database check: 3 findings"), 1);
    // The only dialog asked was the open dialog itself, so findings are reported in the status
    // line and the log, never in a popup.
    EXPECT_TRUE(dialogs.asked.size() == 1 && dialogs.asked[0].kind == "open");
}

TEST_F(DataToolsTest, ACleanOpenSaysOnlyThatItLoaded) {
    open({added_song(1, "a")});
    EXPECT_EQ(app->status_var.get(), "読み込み完了");
    const std::vector<std::string> messages = log_messages();
    EXPECT_TRUE(std::none_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.starts_with("[WARN] database check");
    }));
}

TEST_F(DataToolsTest, TheToolsHaveTheirMenuEntries) {
    const std::string& edit = app->paths.edit_menu;
    // Index 2 of the edit menu is a separator, so the tools follow it at indices 3 and 4.
    EXPECT_EQ(tk.call({edit, "type", "2"}), "separator");
    EXPECT_EQ(tk.call({edit, "entrycget", "3", "-label"}), "曲を複製(C)");
    EXPECT_EQ(tk.call({edit, "entrycget", "3", "-accelerator"}), "Ctrl+D");
    EXPECT_EQ(tk.call({edit, "entrycget", "4", "-label"}), "一括変更(B)...");
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "2", "-label"}), "ツール(T)");
    EXPECT_EQ(tk.call({app->paths.tools_menu, "entrycget", "0", "-label"}), "データの検査(C)...");
    // Each -underline index must point at the letter in parentheses. For example, in "曲を複製(C)" the
    // characters are 曲 を 複 製 ( C ), so the underline is 5 and string index returns C.
    for (const auto& [menu, index, letter] :
         {std::tuple{edit, "3", "C"}, std::tuple{edit, "4", "B"},
          std::tuple{app->paths.menubar, "2", "T"}, std::tuple{app->paths.tools_menu, "0", "C"}}) {
        const std::string label = tk.call({menu, "entrycget", index, "-label"});
        const std::string underline = tk.call({menu, "entrycget", index, "-underline"});
        EXPECT_EQ(tk.call({"string", "index", label, underline}), letter) << label;
    }
}

TEST_F(DataToolsTest, TheCheckWindowListsTheFindingsAndStaysOne) {
    // An SPB_level of 120 is outside 0 to 99, which gives one finding. Song "two" lacks 38 keys,
    // which gives the other. Song 1 has none.
    json::Value hidden = added_song(3, "three");
    hidden.as_object().set("SPB_level", json::Value(120));
    open({added_song(1, "one"), entry({{"song_id", json::Value(2)}, {"title", json::Value("two")}}),
          hidden});
    app->cmd_check_database();
    const std::string top = app->paths.check_window;
    ASSERT_TRUE(app->check_window()->is_open());
    EXPECT_EQ(tk.call({"wm", "title", top}), "データの検査");
    EXPECT_EQ(tk.call({app->check_window()->count_label(), "cget", "-text"}),
              "確認が必要な項目：2 件");
    EXPECT_EQ(check_rows(),
              (std::vector<std::string>{
                  "2|two|title_ascii|足りないキーがあります（38 個：title_ascii, genre, artist, "
                  "texture_title, texture_artist, texture_genre, texture_load, texture_list ほか "
                  "30 個）。このままでは保存できません。",
                  "3|three|SPB_level|SPB_level が 0〜99 の範囲外です：120。"}));
    // Not modal: the main window goes on taking keys and clicks.
    EXPECT_EQ(tk.call({"grab", "current"}), "");
    // Asking again reuses the open window: exactly one child of "." has its path, and its rows are
    // not duplicated.
    app->cmd_check_database();
    const std::vector<std::string> children = tk::split_list(tk.call({"winfo", "children", "."}));
    EXPECT_EQ(std::count(children.begin(), children.end(), top), 1);
    EXPECT_EQ(check_rows().size(), 2U);

    // The form's save mends the level; the window follows the change.
    click(2);
    // Row 2 holds song 3. Saving a level inside the range removes that finding, and the window
    // refreshes without asking for a recheck.
    app->form_view().var("SPB_level").set("12");
    app->cmd_save_one();
    EXPECT_EQ(check_rows().size(), 1U);
    tk.call({app->check_window()->recheck_button(), "invoke"});
    EXPECT_EQ(check_rows().size(), 1U);
}

TEST_F(DataToolsTest, ARowGoesToItsSongClearingASearchThatHidesIt) {
    json::Value bad = added_song(3, "three");
    bad.as_object().set("DPN_level", json::Value(-4));
    open({added_song(1, "one"), added_song(2, "two"), bad});
    app->search_var.set("two");
    ASSERT_EQ(rows(), (std::vector<std::string>{"2  two"}));
    app->cmd_check_database();
    // The tree item id "0" is the first row, which is the level finding for song 3, the only song
    // with a finding here.
    tk.call({app->check_window()->tree(), "selection", "set", "0"});
    // Enter on the row, as its binding runs it.
    tk.call({"eval", tk.call({"bind", app->check_window()->tree(), "<Return>"})});
    // The search that hid song 3 is cleared, the song is selected, and focus lands on the field
    // the finding names.
    EXPECT_EQ(app->search_var.get(), "");
    EXPECT_EQ(selected_rows(), (std::vector<std::string>{"3  three"}));
    EXPECT_EQ(app->form_view().var("DPN_level").get(), "-4");
    EXPECT_EQ(tk.call({"focus", "-lastfor", "."}), app->paths.field_of("DPN_level"));
}

TEST_F(DataToolsTest, FillingTheMissingKeysIsOneUndoableChangeAndTheDatabaseThenSaves) {
    open({entry({{"song_id", json::Value(1)},
                 {"title", json::Value("one")},
                 {"zz", json::Value("foreign")}}),
          added_song(2, "two")});
    // The save fails because data[0] lacks required keys; this proves that filling the keys is
    // what lets the later save through.
    app->cmd_save();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1U);  // "data[0] lacks the key ..."
    app->cmd_check_database();
    tk.call({app->check_window()->fill_button(), "invoke"});
    EXPECT_EQ(app->status_var.get(), "足りないキーを補いました");
    // The entry had 3 keys and gains the 38 missing ones, so it has 41. The foreign key zz keeps
    // its place at index 2 in memory.
    EXPECT_EQ(stored(0).size(), 41U);
    EXPECT_EQ(stored(0)[2].key(), "zz");
    EXPECT_EQ(tk.call({app->check_window()->count_label(), "cget", "-text"}),
              "確認が必要な項目：3 件");  // the empty genre, artist and bga_filename

    app->cmd_save();
    // The error count is still 1, so the second save raised no new error.
    EXPECT_EQ(dialogs.of_kind("error").size(), 1U);
    EXPECT_EQ(app->status_var.get(), "保存しました");
    const json::Value read = read_json("music_data.json");
    const json::Object& saved = read.as_object().at("data").as_array()[0].as_object();
    EXPECT_EQ(saved.size(), 41U);
    // In the saved file zz sits at index 40, the last place, after all 40 known keys, even though
    // it was at index 2 in memory.
    EXPECT_EQ(saved[40].key(), "zz");
    EXPECT_EQ(saved.at("SPB_ident"), json::Value(48));

    // The undo is taken after the save and still removes all 38 filled keys in one step.
    app->cmd_undo();
    EXPECT_EQ(app->status_var.get(), "元に戻しました：足りないキーの補完");
    EXPECT_EQ(stored(0).size(), 3U);
}

TEST_F(DataToolsTest, TheCheckWindowKeepsItsSize) {
    open({added_song(1, "one")});
    app->cmd_check_database();
    const std::string top = app->paths.check_window;
    // Updating after setting the geometry lets it take effect before the close reads the size.
    tk.call({"wm", "geometry", top, "700x333"});
    tk.call({"update"});
    // Runs the window's WM_DELETE_WINDOW handler, as a close from the window manager would. The
    // handler writes the size to config.json.
    tk.call({"eval", tk.call({"wm", "protocol", top, "WM_DELETE_WINDOW"})});
    EXPECT_FALSE(app->check_window()->is_open());
    const json::Value config = json::parse(read_file("config.json"));
    EXPECT_EQ(config.as_object().at("check_window_size"), json::Value("700x333"));
    app->cmd_check_database();
    tk.call({"update"});
    EXPECT_TRUE(tk.call({"wm", "geometry", top}).starts_with("700x333"));
}

TEST_F(DataToolsTest, ABulkChangeSetsTheShownSongsAfterAQuestionAndUndoesAsOne) {
    json::Value holds = added_song(2, "match two");
    // Song 2 already holds 7, yet it still counts toward the two songs in the question.
    holds.as_object().set("game_version", json::Value(7));
    open({added_song(1, "match one"), holds, added_song(3, "other")});
    // The search hides song "other", so the bulk change reaches only the two shown songs.
    app->search_var.set("match");
    dialogs.yes_no_answers = {true};
    // The full-width digit is accepted as the number 7, as both the question and the stored values
    // show.
    app->bulk_change("game_version", "７");
    const std::vector<AskedDialog> asked = dialogs.of_kind("yes_no");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].message, "2曲の game_version を 7 にします。よろしいですか？");
    EXPECT_EQ(asked[0].title, "確認");
    EXPECT_EQ(app->status_var.get(), "2曲を変更しました");
    EXPECT_EQ(stored(0).at("game_version"), json::Value(7));
    EXPECT_EQ(stored(1).at("game_version"), json::Value(7));
    EXPECT_EQ(stored(2).at("game_version"), json::Value(0));
    EXPECT_EQ(app->form_view().var("game_version").get(), "7");

    // Undo restores every song's own earlier value: song 1 goes back to 0 and song 2 keeps its 7.
    app->cmd_undo();
    EXPECT_EQ(app->status_var.get(), "元に戻しました：一括変更（2曲）");
    EXPECT_EQ(stored(0).at("game_version"), json::Value(0));
    EXPECT_EQ(stored(1).at("game_version"), json::Value(7));
}

TEST_F(DataToolsTest, ABulkChangeRefusesWhatTheFormRefusesAndAsksNothing) {
    open({added_song(1, "one")});
    // Captures the entries as text so the test can show that none of the refused or declined
    // changes touched them.
    const std::string before = json::to_text(json::Value(app->document().entries()), 1);
    // The out-of-range level and the blank required title are refused with errors before any
    // yes/no question is asked.
    app->bulk_change("SPB_level", "100");
    app->bulk_change("title", "  ");
    const std::vector<AskedDialog> errors = dialogs.of_kind("error");
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0].message, "SPB_level は 0〜99 で入力してください");
    EXPECT_TRUE(errors[1].message.starts_with("必須項目"));
    // Answering no to the question changes nothing and adds no undo step.
    dialogs.yes_no_answers = {false};
    app->bulk_change("volume", "50");
    EXPECT_EQ(dialogs.of_kind("yes_no").size(), 1U);
    EXPECT_EQ(json::to_text(json::Value(app->document().entries()), 1), before);
    EXPECT_FALSE(app->document().can_undo());
}

TEST_F(DataToolsTest, TheBulkChangeDialogAsksForTheKeyAndTheValue) {
    open({added_song(1, "one"), added_song(2, "two")});
    app->cmd_bulk_change();
    const std::string body = app->paths.bulk_dialog + ".body";
    const std::vector<std::string> keys =
        tk::split_list(tk.call({body + ".key", "cget", "-values"}));
    // The combo box offers 19 keys, and song_id is never among them.
    EXPECT_EQ(keys.size(), 19U);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "song_id"), 0);
    tk.call({body + ".key", "set", "volume"});
    tk.call({body + ".value", "insert", "0", "80"});
    dialogs.yes_no_answers = {true};
    // With no search active, both songs change, and the dialog closes itself.
    tk.call({body + ".bar.ok", "invoke"});
    EXPECT_EQ(tk.call({"winfo", "exists", app->paths.bulk_dialog}), "0");
    EXPECT_EQ(app->status_var.get(), "2曲を変更しました");
    EXPECT_EQ(stored(1).at("volume"), json::Value(80));
}

// Dialogs and windows that open again and again make no Tcl command each
// time: the interpreter's command table would only grow.
TEST_F(DataToolsTest, WindowsOpenedAgainMakeNoNewCommands) {
    open({added_song(1, "one")});
    const auto open_and_close_all = [&] {
        app->cmd_bulk_change();
        tk.call({app->paths.bulk_dialog + ".body.bar.cancel", "invoke"});
        app->cmd_usage();
        tk.call({app->paths.usage_window + ".close", "invoke"});
    };
    // The first round runs before the count is taken, so commands made on the first open are
    // allowed; only later rounds must add none.
    open_and_close_all();
    const std::size_t commands = tk::split_list(tk.call({"info", "commands"})).size();
    for (int i = 0; i < 5; ++i) {
        open_and_close_all();
    }
    EXPECT_EQ(tk::split_list(tk.call({"info", "commands"})).size(), commands);
}

TEST_F(DataToolsTest, ADuplicateKeepsTheSourcesHiddenAndForeignKeysAsACopy) {
    // texture_title is not a form field, and zz is a foreign key with a nested value. The test
    // expects the copy to carry both.
    json::Value source = added_song(5, "source");
    source.as_object().set("texture_title", json::Value(3));
    source.as_object().set("SPA_level", json::Value(9));
    source.as_object().append("zz", json::parse(R"({"kept": [1, 2]})"));
    open({added_song(1, "one"), source});
    click(1);
    // Duplicate mode clears the selection and proposes song_id 6, which no entry has. The other
    // fields come from the source.
    app->cmd_duplicate();
    EXPECT_EQ(app->status_var.get(), "複製モード（必要項目を確認して『変更を一時保存』）");
    EXPECT_FALSE(app->selected_position().has_value());
    EXPECT_EQ(app->form_view().var("song_id").get(), "6");
    EXPECT_EQ(app->form_view().var("title").get(), "source");
    EXPECT_EQ(app->form_view().var("SPA_level").get(), "9");

    app->form_view().var("title").set("copy");
    // The copy is added after the existing entries, at position 2, and the source entry is left
    // unchanged.
    app->cmd_save_one();
    EXPECT_EQ(app->status_var.get(), "1曲を追加しました");
    ASSERT_EQ(app->document().entries().size(), 3U);
    const json::Object& copy = stored(2);
    EXPECT_EQ(copy.at("song_id"), json::Value(6));
    EXPECT_EQ(copy.at("title"), json::Value("copy"));
    EXPECT_EQ(copy.at("texture_title"), json::Value(3));
    EXPECT_EQ(copy.at("zz"), stored(1).at("zz"));
    // The values compare equal but sit at different addresses, so the nested value was copied
    // rather than shared.
    EXPECT_NE(&copy.at("zz"), &stored(1).at("zz"));
    EXPECT_EQ(stored(1).at("title"), json::Value("source"));

    // A stored song selected ends duplicate mode: New then adds a plain song.
    click(0);
    // Because a stored song is selected, New ends duplicate mode, and the new song gets defaults
    // with no foreign key.
    add_song(10, "plain");
    EXPECT_EQ(stored(3).at("texture_title"), json::Value(0));
    EXPECT_FALSE(stored(3).contains("zz"));
}

// The list row's menu offers the commands on its song, greyed without one.
TEST_F(DataToolsTest, TheRowMenuDuplicatesTheSelectedSong) {
    open({added_song(1, "one"), added_song(2, "two")});
    click(1);
    const std::string& menu = app->paths.row_menu;
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-label"}), "曲を複製(C)");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-accelerator"}), "Ctrl+D");
    tk.call({menu, "invoke", "1"});
    EXPECT_EQ(app->status_var.get(), "複製モード（必要項目を確認して『変更を一時保存』）");
    EXPECT_EQ(app->form_view().var("title").get(), "two");
    EXPECT_EQ(app->form_view().var("song_id").get(), "3");
    // In duplicate mode no row is selected: the menu's commands have no song.
    tk.call({"uplevel", "#0", tk.call({menu, "cget", "-postcommand"})});  // as posting it does
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-state"}), "disabled");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-state"}), "disabled");
}

TEST_F(DataToolsTest, ControlDDuplicatesTheSelectedSong) {
    open({added_song(1, "one")});
    // No click is needed here, because the open leaves song 1 selected. Control-d on the list
    // copies it and proposes song_id 2.
    tk.call({"event", "generate", app->paths.listbox, "<Control-d>"});
    EXPECT_EQ(app->status_var.get(), "複製モード（必要項目を確認して『変更を一時保存』）");
    EXPECT_EQ(app->form_view().var("song_id").get(), "2");
}

}  // namespace
}  // namespace mde::testing
