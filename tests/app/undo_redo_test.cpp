// Undo and redo in the window: the 編集 menu, its keys, and what the list,
// the form and the status line show after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "json/reader.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::read_file;
using mde::testing::song;

// Every test starts from three songs opened in the order 5, 3, 9, so the file order differs from
// the id order and a sort by id visibly changes it.
class UndoRedoTest : public AppTest {
  protected:
    void SetUp() override {
        start();
        open({song(5, "five"), song(3, "three"), song(9, "nine")});
    }

    // "元に戻す" and "やり直し": whether each can be picked.
    std::vector<std::string> menu_states() {
        // Entry 0 of the edit menu is undo and entry 1 is redo; the states come back as Tk gives
        // them, "normal" or "disabled".
        return {tk.call({app->paths.edit_menu, "entrycget", "0", "-state"}),
                tk.call({app->paths.edit_menu, "entrycget", "1", "-state"})};
    }

    // Types a key with the focus in the search field.
    // A key as a sequence ("<Control-z>"), or as a keysym and the state
    // the X server gives it ("Z 6": Control with Caps Lock, no Shift).
    // In the list: a field would undo its own typing first.
    void key(const std::string& sequence) {
        // The -force option moves the focus even when the window is not the active one, and update
        // lets it land before the key is generated.
        tk.call({"focus", "-force", app->paths.listbox});
        tk.call({"update"});
        // A leading '<' marks a full event sequence; anything else is split at its first blank
        // into keysym and state, so "Z 6" sends keysym Z with state 6.
        if (sequence.front() == '<') {
            tk.call({"event", "generate", app->paths.listbox, sequence});
        } else {
            // Callers must give a blank: without one, find returns npos, blank + 1 wraps to 0, and
            // the whole text goes as the state.
            const std::size_t blank = sequence.find(' ');
            tk.call({"event", "generate", app->paths.listbox, "<KeyPress>", "-keysym",
                     sequence.substr(0, blank), "-state", sequence.substr(blank + 1)});
        }
        // This lets the handlers that the key fires run, so the undo or redo has happened before
        // the caller checks.
        tk.process_events();
    }

    // Reads the document's entries rather than the list's rows, so the order is the one a save
    // would write.
    std::vector<std::string> titles_in_file_order() {
        std::vector<std::string> titles;
        for (const json::Value& entry : app->document().entries()) {
            titles.emplace_back(entry.as_object().at("title").as_string());
        }
        return titles;
    }

    using Strings = std::vector<std::string>;
};

// In the menubar, entry 0 is the file menu and entry 1 the edit menu; with nothing done yet, both
// edit entries are disabled.
TEST_F(UndoRedoTest, TheEditMenuFollowsTheFileMenu) {
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "0", "-label"}), "ファイル(F)");
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "1", "-label"}), "編集(E)");
    const std::string& menu = app->paths.edit_menu;
    EXPECT_EQ(tk.call({menu, "cget", "-tearoff"}), "0");
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-label"}), "元に戻す(U)");
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-accelerator"}), "Ctrl+Z");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-label"}), "やり直し(R)");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-accelerator"}), "Ctrl+Y");
    EXPECT_EQ(menu_states(), (Strings{"disabled", "disabled"}));
}

TEST_F(UndoRedoTest, UndoAndRedoOfAnUpdateShowTheEntryTheyTouched) {
    // One update is kept in the songs, so the history holds exactly one step: undo is enabled and
    // redo is not.
    fill_required("THREE");
    app->cmd_save_one();
    EXPECT_EQ(menu_states(), (Strings{"normal", "disabled"}));
    app->search_var.set("e");  // every row still shows; the first, 3, is selected
    app->form_view().var("title").set("unsaved typing");
    dialogs.yes_no_cancel_answers.push_back(mde::Answer::No);  // dropped at the first undo

    struct Step {
        std::string key;
        std::string title_in_file;
        std::string status;
        Strings menu;
    };
    // Each step flips the same update, so undo always brings back "three" and redo "THREE", and
    // the menu enables only the opposite action.
    const std::vector<Step> steps = {
        {"<Control-z>", "three", "元に戻しました：1曲を更新", {"disabled", "normal"}},
        {"<Control-y>", "THREE", "やり直しました：1曲を更新", {"normal", "disabled"}},
        {"<Control-z>", "three", "元に戻しました：1曲を更新", {"disabled", "normal"}},
        {"<Control-Shift-Z>", "THREE", "やり直しました：1曲を更新", {"normal", "disabled"}},
        // Caps Lock changes the letter's case, not the command.
        {"Z 6", "three", "元に戻しました：1曲を更新", {"disabled", "normal"}},
        {"z 7", "THREE", "やり直しました：1曲を更新", {"normal", "disabled"}},
    };
    // Each step acts on the state the previous one left, so the order must alternate undo and
    // redo.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        key(step.key);
        EXPECT_EQ(titles_in_file_order(), (Strings{"five", step.title_in_file, "nine"}));
        // Position 1 is song 3's place in the file order 5, 3, 9; each undo and redo selects the
        // entry it touched.
        EXPECT_EQ(app->selected_position(), 1u);
        EXPECT_EQ(selected_rows(), Strings{"3  " + step.title_in_file});
        EXPECT_EQ(app->form_view().var("title").get(), step.title_in_file);
        EXPECT_EQ(app->status_var.get(), step.status);
        EXPECT_EQ(log_messages().back(), "[STATUS] " + step.status);
        EXPECT_EQ(menu_states(), step.menu);
    }
}

// The search for "nine" leaves no rows; undo must still put the entry back in its old third place
// and show it.
TEST_F(UndoRedoTest, UndoOfADeleteAfterASearchPutsTheEntryBackAndShowsIt) {
    app->search_var.set("nine");
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    EXPECT_TRUE(rows().empty());
    // With 3 and 5 left, the label shows 6, one past the highest id; once 9 is back it shows 10.
    EXPECT_EQ(tk.call({app->paths.next_id_label, "cget", "-text"}), "次の空き song_id: 6");

    app->cmd_undo();
    EXPECT_EQ(titles_in_file_order(), (Strings{"five", "three", "nine"}));
    EXPECT_EQ(rows(), Strings{"9  nine"});
    EXPECT_EQ(selected_rows(), Strings{"9  nine"});
    EXPECT_EQ(app->form_view().var("title").get(), "nine");
    EXPECT_EQ(app->status_var.get(), "元に戻しました：1曲を削除");
    EXPECT_EQ(tk.call({app->paths.next_id_label, "cget", "-text"}), "次の空き song_id: 10");

    app->cmd_redo();
    EXPECT_EQ(titles_in_file_order(), (Strings{"five", "three"}));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(app->status_var.get(), "やり直しました：1曲を削除");
}

// After the sort is undone, the saved file's first entry shows that a save writes the restored
// order 5, 3, 9.
TEST_F(UndoRedoTest, UndoOfAReorderRestoresTheFileOrderThatASaveWrites) {
    app->cmd_sort_by_id();
    EXPECT_EQ(titles_in_file_order(), (Strings{"three", "five", "nine"}));
    app->cmd_undo();
    EXPECT_EQ(titles_in_file_order(), (Strings{"five", "three", "nine"}));
    EXPECT_EQ(app->status_var.get(), "元に戻しました：song_idで並び替え");
    app->cmd_save();
    const json::Value saved = json::parse(read_file("music_data.json"));
    EXPECT_EQ(saved.as_object().at("data").as_array()[0].as_object().at("title"),
              json::Value("five"));
}

// An undo after a save makes the songs differ from the file again; the redo brings them back to
// what was saved, so unsaved is false again.
TEST_F(UndoRedoTest, UndoOfAnAddRemovesItAndAfterASaveLeavesChangesUnsaved) {
    add_song(20, "twenty");
    app->cmd_save();
    EXPECT_FALSE(app->document().unsaved());
    app->cmd_undo();
    EXPECT_EQ(titles_in_file_order(), (Strings{"five", "three", "nine"}));
    EXPECT_EQ(app->status_var.get(), "元に戻しました：1曲を追加");
    EXPECT_TRUE(app->document().unsaved());
    app->cmd_redo();
    EXPECT_EQ(selected_rows(), Strings{"20  twenty"});
    EXPECT_FALSE(app->document().unsaved());
}

// Opening even the same file clears both stacks, so both entries are disabled and Ctrl+Z has
// nothing to act on.
TEST_F(UndoRedoTest, OpeningADatabaseForgetsTheHistory) {
    app->cmd_sort_by_id();
    app->cmd_save();
    // Queues the path that the open dialog will return.
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    EXPECT_EQ(menu_states(), (Strings{"disabled", "disabled"}));
    const std::size_t logged = log_messages().size();
    key("<Control-z>");
    EXPECT_EQ(log_messages().size(), logged);  // nothing to undo: nothing happens
}

}  // namespace
