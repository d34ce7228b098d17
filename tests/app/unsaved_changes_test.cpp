// Unsaved changes are never lost without a question: 終了, the window's close
// button and opening another database ask first, and do what the answer says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"

namespace {

using mde::Answer;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::entry;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

// The question about the whole file, asked under the title 確認, unlike the form's own question
// about unkept typing.
const std::string kQuestion = "保存されていない変更があります。保存しますか？";

enum class Way { QuitMenu, CloseButton, Open };

// Gives each Way its readable name, which is used for the failed-save test names and the printed
// answer cases.
std::string way_name(Way way) {
    switch (way) {
        case Way::QuitMenu:
            return "quit menu";
        case Way::CloseButton:
            return "close button";
        case Way::Open:
            return "open";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Keeps the file's text and the count of open dialogs from before each way, so a test can tell
// afterwards whether anything was saved or opened.
class UnsavedChangesTest : public AppTest {
  protected:
    // Opens music_data.json holding `entries` and renames the first song.
    void open_and_change(json::Array entries) {
        start();
        open(std::move(entries));
        // The first song is renamed and kept in the songs but not written, so the document is
        // unsaved while music_data.json still holds the old title.
        fill_required("changed");
        app->cmd_save_one();
        ASSERT_TRUE(dialogs.of_kind("error").empty());
        ASSERT_TRUE(app->document().unsaved());
        // Later checks compare against this copy: the file must stay unchanged unless a save ran.
        on_disk_before = read_file("music_data.json");
        // Counts the open dialogs shown so far, so went_on can tell a new one from any shown
        // earlier.
        opens_before = dialogs.of_kind("open").size();
        write_file("other.json", database_text({song(7, "other")}));
    }

    // Goes the way; for an open, the dialog picks other.json.
    void go(Way way) {
        switch (way) {
            case Way::QuitMenu:
                // Invoking by label runs the menu command, as a click would.
                tk.call({app->paths.file_menu, "invoke", "終了(X)"});
                break;
            case Way::CloseButton:
                // With no script given, wm protocol returns the handler's script; calling that
                // runs what the window's close button would.
                tk.call({tk.call({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
                break;
            case Way::Open:
                dialogs.paths.push_back("other.json");
                app->cmd_open();
                break;
        }
    }

    // Whether the way went on: the window closed, or the other database opened.
    bool went_on(Way way) {
        if (way == Way::Open) {
            // An open goes on only if the dialog was shown again and the document now names
            // other.json.
            return dialogs.of_kind("open").size() > opens_before &&
                   app->document().path() == "other.json";
        }
        return !tk.has_main_window();
    }

    // The file text from before the way, taken by open_and_change.
    std::string on_disk_before;
    std::size_t opens_before = 0;
};

// saved means music_data.json must afterwards hold the change; goes_on means the way completed.
struct AnswerCase {
    Way way;
    Answer answer;
    bool saved;
    bool goes_on;
};

// Used by gtest to print a case, with the answer shown as its enum number.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << way_name(c.way) << " answered " << static_cast<int>(c.answer);
}

// Each case needs a window of its own: a closed main window does not come back.
class UnsavedAnswerTest : public UnsavedChangesTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UnsavedAnswerTest, DoesWhatTheAnswerSays) {
    const AnswerCase& c = GetParam();
    open_and_change({song(1, "one"), song(2, "two")});
    // Log lines from before the way, so only those the way itself wrote are checked.
    const std::size_t logged = log_messages().size();
    dialogs.yes_no_cancel_answers.push_back(c.answer);

    go(c.way);
    const auto asked = dialogs.of_kind("yes_no_cancel");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "確認");
    EXPECT_EQ(asked[0].message, kQuestion);
    EXPECT_EQ(went_on(c.way), c.goes_on);
    const std::string on_disk = read_file("music_data.json");
    EXPECT_EQ(on_disk.find("changed") != std::string::npos, c.saved);
    EXPECT_EQ(on_disk == on_disk_before, !c.saved);
    std::vector<std::string> messages = log_messages();
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(logged));
    // Only a save leaves lines of its own.
    const bool logged_a_save = std::find(messages.begin(), messages.end(),
                                         "[INFO] saved: music_data.json") != messages.end();
    EXPECT_EQ(logged_a_save, c.saved);
    // With no save, a quit or a cancel must log nothing; an open that went on is left out of this
    // check.
    if (!c.saved && !(c.way == Way::Open && c.goes_on)) {
        EXPECT_EQ(messages, std::vector<std::string>{});
    }
}

// For each way: はい saves and goes on, いいえ goes on without saving, and キャンセル does neither.
INSTANTIATE_TEST_SUITE_P(UnsavedChanges, UnsavedAnswerTest,
                         ::testing::Values(AnswerCase{Way::QuitMenu, Answer::Yes, true, true},
                                           AnswerCase{Way::QuitMenu, Answer::No, false, true},
                                           AnswerCase{Way::QuitMenu, Answer::Cancel, false, false},
                                           AnswerCase{Way::CloseButton, Answer::Yes, true, true},
                                           AnswerCase{Way::CloseButton, Answer::No, false, true},
                                           AnswerCase{Way::CloseButton, Answer::Cancel, false,
                                                      false},
                                           AnswerCase{Way::Open, Answer::Yes, true, true},
                                           AnswerCase{Way::Open, Answer::No, false, true},
                                           AnswerCase{Way::Open, Answer::Cancel, false, false}));

class FailedSaveTest : public UnsavedChangesTest, public ::testing::WithParamInterface<Way> {};

TEST_P(FailedSaveTest, StaysAndGoesNoFurther) {
    // The second entry lacks known keys, so the database cannot be written.
    open_and_change({song(1, "one"), entry({{"song_id", json::Value(2)}})});
    // はい asks for the save that then fails.
    dialogs.yes_no_cancel_answers.push_back(Answer::Yes);

    go(GetParam());
    EXPECT_EQ(dialogs.of_kind("yes_no_cancel").size(), 1u);
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    // rfind at position 0 checks that the message starts with the failure text, whatever detail
    // follows the newline.
    EXPECT_EQ(dialogs.of_kind("error")[0].message.rfind("保存に失敗しました。\n", 0), 0u);
    EXPECT_TRUE(tk.has_main_window());
    EXPECT_EQ(dialogs.of_kind("open").size(), opens_before);
    EXPECT_EQ(app->document().path(), "music_data.json");
    EXPECT_TRUE(app->document().unsaved());
    EXPECT_EQ(read_file("music_data.json"), on_disk_before);
}

// Test names may not hold blanks, so "quit menu" becomes quit_menu.
INSTANTIATE_TEST_SUITE_P(UnsavedChanges, FailedSaveTest,
                         ::testing::Values(Way::QuitMenu, Way::CloseButton, Way::Open),
                         [](const auto& info) {
                             std::string name = way_name(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Four states that leave nothing unsaved, each reached in its own way.
enum class State { NothingOpened, Opened, ChangedAndSaved, ChangedAndUndone };

class NoQuestionTest : public UnsavedChangesTest,
                       public ::testing::WithParamInterface<std::tuple<Way, State>> {};

TEST_P(NoQuestionTest, NothingIsAskedWithoutUnsavedChanges) {
    const auto [way, state] = GetParam();
    switch (state) {
        case State::NothingOpened:
            start();
            break;
        case State::Opened:
            start();
            open({song(1, "one")});
            break;
        case State::ChangedAndSaved:
            open_and_change({song(1, "one")});
            // Writes the kept change to the file, so nothing is left unsaved.
            app->cmd_save();
            break;
        case State::ChangedAndUndone:
            open_and_change({song(1, "one")});
            // Undoing the only update brings the songs back to what the file holds, so nothing
            // counts as unsaved, though the file was never written.
            app->cmd_undo();
            break;
    }
    // Written here too, since the first two states do not go through open_and_change.
    write_file("other.json", database_text({song(7, "other")}));
    go(way);
    EXPECT_TRUE(dialogs.of_kind("yes_no_cancel").empty());
    EXPECT_TRUE(went_on(way));
}

INSTANTIATE_TEST_SUITE_P(
    UnsavedChanges, NoQuestionTest,
    ::testing::Combine(::testing::Values(Way::QuitMenu, Way::CloseButton, Way::Open),
                       ::testing::Values(State::NothingOpened, State::Opened,
                                         State::ChangedAndSaved, State::ChangedAndUndone)));

}  // namespace
