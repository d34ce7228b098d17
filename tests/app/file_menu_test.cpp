// The file menu beyond open and save, and the ways a database comes in from
// outside: 名前を付けて保存, 最近使ったファイル, a dropped .json, the path
// given at start; the status bar's file name and unsaved mark; ログを開く
// that cannot open the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/tkdnd_drop_backend.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "support/paths.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::Answer;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

// Fixture helpers that read back what the app wrote: config.json's recent list and last path,
// backup files in the working directory, the recent menu as it is built, and the status bar's file
// label.
class FileMenuTest : public AppTest {
  protected:
    // The recent files as config.json holds them.
    std::vector<std::string> recent_in_config() {
        std::vector<std::string> recent;
        const json::Value cfg = json::parse_file("config.json");
        // A config without recent_json yields an empty list instead of failing.
        if (const json::Value* list = cfg.as_object().find("recent_json")) {
            for (const json::Value& item : list->as_array()) {
                recent.emplace_back(item.as_string());
            }
        }
        return recent;
    }
    std::string last_json() {
        const json::Value cfg = json::parse_file("config.json");
        // The result of find is dereferenced directly, so call this only once the app has written
        // last_json into config.json.
        return std::string(cfg.as_object().find("last_json")->as_string());
    }
    std::vector<std::string> backups() {
        std::vector<std::string> found;
        // Only the working directory is scanned, not subfolders, and the order is whatever the
        // iterator gives; tests therefore check only the size, an empty list, or the single entry.
        for (const auto& file : std::filesystem::directory_iterator(".")) {
            if (file.path().filename().string().starts_with("music_data_backup_")) {
                found.push_back(file.path().filename().string());
            }
        }
        return found;
    }
    // The recent files' menu as it shows when opened: label and state.
    std::vector<std::string> recent_menu() {
        // Runs the menu's -postcommand first, so the entries are the ones that posting the menu
        // would build rather than whatever was built before.
        tk.call({"eval", tk.call({app->paths.recent_menu, "cget", "-postcommand"})});
        std::vector<std::string> items;
        // "index end" is the last entry's index, and the loop includes it: eight entries give i
        // from 0 to 7, each read as "label state", for example "1 db1.json normal".
        const int last = std::stoi(tk.call({app->paths.recent_menu, "index", "end"}));
        for (int i = 0; i <= last; ++i) {
            const std::string index = std::to_string(i);
            items.push_back(tk.call({app->paths.recent_menu, "entrycget", index, "-label"}) + " " +
                            tk.call({app->paths.recent_menu, "entrycget", index, "-state"}));
        }
        return items;
    }
    void press(const std::string& widget, const std::string& sequence) {
        // Forcing focus and running update lets the generated key event reach the widget's
        // bindings; process_events then runs whatever those bindings queued.
        tk.call({"focus", "-force", widget});
        tk.call({"update"});
        tk.call({"event", "generate", widget, sequence});
        tk.process_events();
    }
    std::string file_state() { return tk.call({app->paths.file_state_label, "cget", "-text"}); }
};

TEST_F(FileMenuTest, SaveAsWritesTheNewFileAndSavesThereFromThenOn) {
    start();
    open({song(1, "one")});
    // The queued path answers the save dialog that the menu item opens.
    dialogs.paths.push_back("copy.json");
    tk.call({app->paths.file_menu, "invoke", "名前を付けて保存(A)..."});
    ASSERT_EQ(dialogs.of_kind("save").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("save")[0].title, "名前を付けて保存");
    EXPECT_EQ(dialogs.of_kind("save")[0].default_extension, ".json");
    EXPECT_EQ(app->document().path(), "copy.json");
    // Nothing changed between open and Save As, so the copy matches the original byte for byte.
    EXPECT_EQ(read_file("copy.json"), read_file("music_data.json"));
    // No file was at the new path: nothing to back up.
    EXPECT_EQ(backups(), std::vector<std::string>{});
    EXPECT_EQ(last_json(), "copy.json");
    // Newest comes first: the path just saved, then the one opened earlier.
    EXPECT_EQ(recent_in_config(), (std::vector<std::string>{"copy.json", "music_data.json"}));
    // Ctrl+S saves to the new file without asking.
    add_song(2, "two");
    press(app->paths.listbox, "<Control-s>");
    // The count stays at 1, which proves Ctrl+S wrote copy.json without opening another dialog.
    EXPECT_EQ(dialogs.of_kind("save").size(), 1u);
    // Only copy.json received song two, so the two files now differ.
    EXPECT_NE(read_file("copy.json"), read_file("music_data.json"));
}

TEST_F(FileMenuTest, SaveAsOverAnExistingFileBacksItUpAndCtrlShiftSAsks) {
    start();
    open({song(1, "one")});
    write_file("other.json", database_text({song(9, "other")}));
    const std::string other_before = read_file("other.json");
    dialogs.paths.push_back("other.json");
    press(app->paths.search_entry, "<Control-S>");  // Ctrl+Shift+S: Shift in the state
    ASSERT_EQ(dialogs.of_kind("save").size(), 1u);
    EXPECT_EQ(app->document().path(), "other.json");
    // other.json existed before the save, so exactly one backup was made, and it holds
    // other.json's old contents.
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(read_file(backups()[0]), other_before);
    // Cancelled: nothing changes.
    press(app->paths.search_entry, "<Control-S>");
    EXPECT_EQ(dialogs.of_kind("save").size(), 2u);
    EXPECT_EQ(app->document().path(), "other.json");
}

TEST_F(FileMenuTest, RecentFilesListTheLastEightNewestFirstAndGreyTheMissing) {
    std::string config = "{\n  \"recent_json\": [";
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "db" + std::to_string(i) + ".json";
        // db3.json is never written, so its entry must appear as disabled.
        if (i != 3) {
            write_file(name, database_text({song(i, name)}));
        }
        config += std::string(i > 1 ? ", " : "") + "\"" + name + "\"";
    }
    // The trailing 5 is not a string; the menu still shows exactly eight items, so it is left out.
    write_file("config.json", config + ", 5]\n}");
    start();
    std::vector<std::string> items = recent_menu();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "1 db1.json normal");
    EXPECT_EQ(items[2], "3 db3.json disabled");
    EXPECT_EQ(items[7], "8 db8.json normal");

    // Opening one puts it first; the oldest falls off when a ninth comes.
    tk.call({app->paths.recent_menu, "invoke", "4"});
    EXPECT_EQ(app->document().path(), "db5.json");
    write_file("new.json", database_text({song(10, "new")}));
    dialogs.paths.push_back("new.json");
    app->cmd_open();
    // db5 moved to the front, new.json went ahead of it, and db8 dropped off because the list
    // holds eight.
    EXPECT_EQ(recent_in_config(),
              (std::vector<std::string>{"new.json", "db5.json", "db1.json", "db2.json", "db3.json",
                                        "db4.json", "db6.json", "db7.json"}));
    EXPECT_EQ(recent_menu()[1], "2 db5.json normal");
}

TEST_F(FileMenuTest, NoRecentFilesShowsOneGreyItem) {
    start();
    // With no recent files, the menu holds one disabled placeholder item instead of being empty.
    EXPECT_EQ(recent_menu(), std::vector<std::string>{"（なし） disabled"});
}

TEST_F(FileMenuTest, ARecentFileAsksFirstAboutUnsavedChanges) {
    write_file("db1.json", database_text({song(1, "one")}));
    write_file("config.json", R"({"recent_json": ["db1.json"]})");
    start();
    add_song(5, "five");
    // The menu is posted first so its entries exist before index 0 is invoked.
    recent_menu();
    tk.call({app->paths.recent_menu, "invoke", "0"});  // cancelled at the question
    EXPECT_EQ(dialogs.of_kind("yes_no_cancel").size(), 1u);
    EXPECT_EQ(app->document().path(), std::nullopt);
    // No discards the unsaved song and goes on to open db1.json.
    dialogs.yes_no_cancel_answers.push_back(Answer::No);
    tk.call({app->paths.recent_menu, "invoke", "0"});
    EXPECT_EQ(app->document().path(), "db1.json");
}

// A .json dropped on either drop target opens as the database after the
// question; a chart dropped beside it later still fills the form.
TEST_F(FileMenuTest, ADroppedJsonOpensAsTheDatabase) {
    start();
    open({song(1, "one")});
    add_song(2, "two");
    // UTF-8, as a drop brings it (a narrow path on Windows is in the ANSI code page).
    const std::string dropped =
        mde::path_to_utf8(std::filesystem::current_path() / mde::path_from_utf8("落とした.json"));
    write_file(dropped, database_text({song(7, "dropped")}));
    // Cancel at the unsaved-changes question keeps music_data.json open.
    dialogs.yes_no_cancel_answers.push_back(Answer::Cancel);
    app->_bms_handle_drop(mde::tkdnd_dropped_paths(tk.call({"list", dropped})));
    EXPECT_EQ(app->document().path(), "music_data.json");
    dialogs.yes_no_cancel_answers.push_back(Answer::No);
    // The second drop target behaves like the first: No discards song two and opens the dropped
    // file.
    app->on_drop_files(mde::tkdnd_dropped_paths(tk.call({"list", dropped})));
    EXPECT_EQ(app->document().path(), dropped);
    EXPECT_EQ(rows(), std::vector<std::string>{"7  dropped"});
    EXPECT_EQ(last_json(), dropped);
    // Other files are passed over.
    app->_bms_handle_drop(mde::tkdnd_dropped_paths(tk.call({"list", "notes.txt"})));
    EXPECT_EQ(app->document().path(), dropped);
}

TEST_F(FileMenuTest, APathGivenAtStartOpensInsteadOfTheLastOne) {
    write_file("last.json", database_text({song(1, "last")}));
    write_file("given.json", database_text({song(2, "given")}));
    write_file("config.json", R"({"last_json": "last.json"})");
    // The start path is handed over between build and run_startup, so startup opens it in place of
    // last_json.
    build();
    app->open_at_start("given.json");
    run_startup();
    EXPECT_EQ(app->document().path(), "given.json");
    // The path given at start also becomes the new last_json.
    EXPECT_EQ(last_json(), "given.json");
}

TEST_F(FileMenuTest, AMissingPathGivenAtStartIsReported) {
    write_file("config.json", R"({"last_json": "last.json"})");
    // last.json is never written either, so no fallback file can open.
    build();
    app->open_at_start("ない.json");
    run_startup();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_TRUE(
        dialogs.of_kind("error")[0].message.starts_with("JSONの読み込みに失敗しました。\n"));
    EXPECT_EQ(app->document().path(), std::nullopt);
}

TEST_F(FileMenuTest, TheStatusBarNamesTheFileAndMarksUnsavedChanges) {
    start();
    EXPECT_EQ(file_state(), "");
    open({song(1, "one")});
    EXPECT_EQ(file_state(), "music_data.json");
    add_song(2, "two");
    // Unsaved changes add two spaces and the mark after the file name.
    EXPECT_EQ(file_state(), "music_data.json  ●未保存");
    app->cmd_undo();
    // Undoing back to the saved state clears the mark, so the mark follows the saved point and not
    // merely whether any edit was made.
    EXPECT_EQ(file_state(), "music_data.json");
    app->cmd_redo();
    app->cmd_save();
    EXPECT_EQ(file_state(), "music_data.json");
    // The label stands left of the log button.
    tk.call({"update"});
    EXPECT_LE(std::stoi(tk.call({"winfo", "x", app->paths.file_state_label})) +
                  std::stoi(tk.call({"winfo", "width", app->paths.file_state_label})),
              std::stoi(tk.call({"winfo", "x", app->paths.open_log_btn})));
}

TEST_F(FileMenuTest, ALogThatCannotBeOpenedIsReported) {
    start();
    // The fake opener reports this failure instead of opening the log.
    file_opener.failure = "xdg-open が見つかりません";
    tk.call({app->paths.open_log_btn, "invoke"});
    EXPECT_EQ(app->status_var.get(), "ログを開けませんでした：xdg-open が見つかりません");
    // The same reason appears in the status text and in a WARN log line.
    EXPECT_EQ(log_messages().back(), "[WARN] log could not be opened: xdg-open が見つかりません");
}

}  // namespace
