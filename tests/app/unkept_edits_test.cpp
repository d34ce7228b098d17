// Edits typed into the form and not yet kept are never dropped without a
// question; Enter keeps them; Ctrl+Z and Ctrl+Y in a field work on that
// field's own typing; the place in the list is kept after a delete and a sort.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "editor/form_entry.hpp"

namespace {

using mde::Answer;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::song;
using mde::testing::write_file;

const std::string kQuestion = "編集中の曲の変更がまだ一時保存されていません。一時保存しますか？";

class UnkeptEditsTest : public AppTest {
  protected:
    // Three songs, the first shown, its title typed over (not kept).
    void open_and_type() {
        start();
        open({song(1, "one"), song(2, "two"), song(3, "three")});
        ASSERT_EQ(title(), "one");
        type_title("typed");
        dialogs.asked.clear();
    }

    // Types as a key would: the field's variable takes the new text.
    void type_title(const std::string& text) {
        app->form_view().var("title").set(text);
        app->form_view().var("genre").set("g");
        app->form_view().var("artist").set("a");
        app->form_view().var("bga_filename").set("b");
    }

    std::string title() { return app->form_view().var("title").get(); }

    // A click on a row in view: the tree's items are named by their rows.
    void click_row(std::size_t row) {
        tk.call({app->paths.listbox, "selection", "set", tk::List{std::to_string(row)}});
        tk.process_events();
    }

    // Types a key with the focus in `widget`, as the user does.
    void press(const std::string& widget, const std::string& sequence) {
        tk.call({"focus", "-force", widget});
        tk.call({"update"});
        tk.call({"event", "generate", widget, sequence});
        tk.process_events();
    }

    // Whether a stored song has the title.
    bool stored(const std::string& text) {
        for (const json::Value& e : app->document().entries()) {
            if (e.as_object().at("title") == json::Value(text)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> questions() {
        std::vector<std::string> texts;
        for (const auto& d : dialogs.asked) {
            texts.push_back(d.kind + ":" + d.title + ":" + d.message);
        }
        return texts;
    }
};

// Every action that would replace the form's texts, in the order
// EveryAction::run() takes them.
constexpr const char* kActions[] = {"click",  "search_key", "sort",     "new",
                                    "delete", "sort_by_id", "save_file"};

class EveryAction : public UnkeptEditsTest,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, Answer>> {
  protected:
    void run(std::size_t action) {
        const std::function<void()> runs[] = {
            [this] { click_row(1); },
            [this] {
                app->search_var.set("t");
                tk.process_events();
            },
            [this] { pick_sort("title_降順"); },
            [this] { app->cmd_new(); },
            [this] {
                dialogs.yes_no_answers.push_back(false);  // the song stays after all
                app->cmd_delete();
            },
            [this] { app->cmd_sort_by_id(); },
            [this] { app->cmd_save(); },
        };
        runs[action]();
    }
};

// はい keeps the typing and goes on, いいえ drops it and goes on, キャンセル
// leaves everything as it was, the typing included.
TEST_P(EveryAction, AsksAndDoesWhatTheAnswerSays) {
    const auto [index, answer] = GetParam();
    open_and_type();
    const std::string sort_before = app->sort_key.get();
    dialogs.yes_no_cancel_answers.push_back(answer);
    run(index);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked[0].kind + dialogs.asked[0].title + dialogs.asked[0].message,
              "yes_no_cancel確認" + kQuestion);
    EXPECT_EQ(stored("typed"), answer == Answer::Yes);
    if (answer == Answer::Cancel) {
        EXPECT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(title(), "typed");
        EXPECT_EQ(app->selected_position(), 0u);
        EXPECT_EQ(app->search_var.get(), "");
        EXPECT_EQ(app->sort_key.get(), sort_before);
        EXPECT_TRUE(app->form_model().changed());
    } else {
        EXPECT_FALSE(app->form_model().changed());
    }
}

std::string case_name(const ::testing::TestParamInfo<EveryAction::ParamType>& info) {
    constexpr const char* kAnswers[] = {"Yes", "No", "Cancel"};
    return std::string(kActions[std::get<0>(info.param)]) + "_" +
           kAnswers[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(UnkeptEdits, EveryAction,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 7),
                                            ::testing::Values(Answer::Yes, Answer::No,
                                                              Answer::Cancel)),
                         case_name);

TEST_F(UnkeptEditsTest, UndoAndRedoOfTheSongsAskFirst) {
    start();
    open({song(1, "one"), song(2, "two")});
    type_title("kept");
    app->cmd_save_one();
    app->cmd_undo();
    ASSERT_TRUE(app->document().can_redo());
    type_title("typed");
    app->cmd_redo();  // cancelled
    EXPECT_EQ(title(), "typed");
    EXPECT_TRUE(app->document().can_redo());
    dialogs.yes_no_cancel_answers.push_back(Answer::No);
    app->cmd_redo();
    EXPECT_EQ(title(), "kept");
    type_title("typed again");
    dialogs.yes_no_cancel_answers.push_back(Answer::No);
    app->cmd_undo();
    EXPECT_EQ(title(), "one");
    EXPECT_EQ(dialogs.of_kind("yes_no_cancel").size(), 3u);
}

TEST_F(UnkeptEditsTest, ARefusedKeepStaysOnTheSongWithItsTexts) {
    open_and_type();
    app->form_view().var("SPA_level").set("abc");
    dialogs.yes_no_cancel_answers.push_back(Answer::Yes);
    click_row(2);
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message, "SPA_level は整数で入力してください");
    EXPECT_EQ(app->selected_position(), 0u);
    EXPECT_EQ(title(), "typed");
    EXPECT_EQ(app->form_view().var("SPA_level").get(), "abc");
}

TEST_F(UnkeptEditsTest, QuitAndOpenAskAboutTheFormThenAboutTheFile) {
    open_and_type();
    write_file("other.json", database_text({song(7, "other")}));
    // はい keeps the typing, which leaves the songs unsaved: the file's own
    // question follows; いいえ there opens the other file.
    dialogs.yes_no_cancel_answers = {Answer::Yes, Answer::No};
    dialogs.paths.push_back("other.json");
    app->cmd_open();
    ASSERT_EQ(dialogs.of_kind("yes_no_cancel").size(), 2u);
    EXPECT_EQ(dialogs.of_kind("yes_no_cancel")[1].message,
              "保存されていない変更があります。保存しますか？");
    EXPECT_EQ(title(), "other");

    type_title("typed");
    dialogs.asked.clear();
    dialogs.yes_no_cancel_answers = {Answer::No};
    app->cmd_quit();  // いいえ drops the typing; nothing else unsaved: the window goes
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(tk.has_main_window());
}

TEST_F(UnkeptEditsTest, NoQuestionWithoutEditsOrBeforeAnythingWasOpened) {
    start();
    app->form_view().var("title").set("typed into an empty window");
    app->cmd_new();
    app->form_view().var("title").set("x");
    app->form_view().var("title").set("");  // typed and deleted back
    open({song(1, "one"), song(2, "two")});
    click_row(1);
    EXPECT_TRUE(dialogs.of_kind("yes_no_cancel").empty());
    EXPECT_EQ(title(), "two");
}

TEST_F(UnkeptEditsTest, EnterInAFieldKeepsTheEdit) {
    open_and_type();
    press(app->paths.field_of("volume"), "<Return>");
    EXPECT_TRUE(stored("typed"));
    EXPECT_EQ(app->status_var.get(), "1曲を更新しました");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(UnkeptEditsTest, CtrlZInAFieldUndoesItsOwnTypingThenTheSongs) {
    start();
    open({song(1, "one"), song(2, "two")});
    type_title("kept");
    app->cmd_save_one();
    EXPECT_EQ(tk.call({app->paths.edit_menu, "entrycget", "0", "-label"}), "元に戻す：曲の更新");
    const std::string field = app->paths.field_of("title");
    app->form_view().var("title").set("kept!");
    app->form_view().var("artist").set("artist typed");
    press(field, "<Control-z>");
    EXPECT_EQ(title(), "kept");
    EXPECT_EQ(app->form_view().var("artist").get(), "artist typed");  // another field's own
    EXPECT_TRUE(app->document().can_undo());
    press(field, "<Control-y>");
    EXPECT_EQ(title(), "kept!");
    press(field, "<Control-z>");
    // Nothing left in the field: the songs' undo, which asks about the artist.
    dialogs.yes_no_cancel_answers.push_back(Answer::No);
    press(field, "<Control-z>");
    EXPECT_EQ(title(), "one");
    EXPECT_FALSE(app->document().can_undo());
    EXPECT_EQ(tk.call({app->paths.edit_menu, "entrycget", "1", "-label"}), "やり直し：曲の更新");

    // The search field's own typing too.
    app->search_var.set("tw");
    press(app->paths.search_entry, "<Control-z>");
    EXPECT_EQ(app->search_var.get(), "");
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(UnkeptEditsTest, TheRowThatTookTheDeletedOnesPlaceIsSelected) {
    start();
    json::Array songs;
    for (int id = 1; id <= 300; ++id) {
        songs.push_back(song(id, "song " + std::to_string(id)));
    }
    open(std::move(songs));
    for (const auto& [row, next_title] :
         std::vector<std::pair<std::size_t, std::string>>{{250, "song 252"}, {297, "song 300"}}) {
        app->after_save_refresh_select(row);  // the entries stand in id order
        dialogs.yes_no_answers.push_back(true);
        app->cmd_delete();
        EXPECT_EQ(title(), next_title);
        const std::size_t selected = *app->song_list_view().selected_row();
        EXPECT_EQ(selected, row);
        EXPECT_GE(selected, app->song_list_view().top_row());
        EXPECT_LT(selected, app->song_list_view().top_row() + app->song_list_view().page_rows());
    }
    // The last row deleted: the new last row.
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    EXPECT_EQ(title(), "song 298");
}

TEST_F(UnkeptEditsTest, ASortChangeKeepsTheSongBeingEditedSelected) {
    start();
    json::Array songs;
    for (int id = 1; id <= 300; ++id) {
        songs.push_back(song(id, "song " + std::to_string(1000 - id)));
    }
    open(std::move(songs));
    click_row(5);
    ASSERT_EQ(title(), "song 994");
    pick_sort("song_id_降順");
    EXPECT_EQ(title(), "song 994");
    const std::size_t selected = *app->song_list_view().selected_row();
    EXPECT_EQ(selected, 294u);
    EXPECT_GE(selected, app->song_list_view().top_row());
    EXPECT_LT(selected, app->song_list_view().top_row() + app->song_list_view().page_rows());
    app->search_var.set("song 9");
    EXPECT_EQ(app->song_list_view().selected_row(), 0u);  // a search selects the first row
}

// The notice of a held-back title never becomes the title.
TEST_F(UnkeptEditsTest, AHeldBackTextIsStoredByEverySaveAndCopiedWhole) {
    start();
    const std::string long_title(mde::editor::FIELD_TEXT_LIMIT + 3, 'L');
    open({song(1, "one"), mde::testing::added_song(2, long_title)});
    app->search_var.set("LLL");
    ASSERT_EQ(app->selected_position(), 1u);
    const std::string field = app->paths.field_of("title");
    tk.call({field, "selection", "range", "0", "end"});
    tk.call({"event", "generate", field, "<<Copy>>"});
    EXPECT_EQ(tk.call({"clipboard", "get"}), long_title);

    // Deleted, then kept again from the form: added with the whole title.
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    app->form_view().var("song_id").set("5");
    app->cmd_save_one();
    ASSERT_TRUE(dialogs.of_kind("error").empty()) << dialogs.of_kind("error")[0].message;
    EXPECT_TRUE(stored(long_title));

    // A notice pasted where no text is held back is refused.
    app->search_var.set("");
    click_row(0);
    app->form_view().var("genre").set(mde::editor::held_back_notice(10003));
    app->cmd_save_one();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message, "genre には表示用の文が入っています。");
}

}  // namespace
