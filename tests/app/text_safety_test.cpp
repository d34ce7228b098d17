// Texts that Tk can break, and keys that arrive at the wrong time: what the
// real window does with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/tk_dialogs.hpp"
#include "editor/form_entry.hpp"
#include "json/reader.hpp"
#ifndef _WIN32
#include "support/tk/private_display.hpp"
#endif

namespace {

using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::FakeDialogs;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

class TextSafetyTest : public AppTest {
  protected:
    void SetUp() override { start(); }

    // The stored database as it stands in memory, in the file's layout.
    std::string entries_text() { return database_text(app->document().entries()); }
};

// Home, Right, Delete in "🎵Song": the cursor stood between the halves of the
// emoji, and the field is left with the first half alone.
TEST_F(TextSafetyTest, FormSaveRefusesAFieldWithHalfACharacter) {
    json::Value stored = song(1, "🎵Song");
    for (const char* key : {"genre", "artist", "bga_filename"}) {
        stored.as_object().set(key, json::Value("x"));
    }
    open({stored});
    const std::string before = entries_text();
    tk.call({app->paths.e_title, "delete", "1"});
    ASSERT_EQ(app->form_view().var("title").get(), "\xED\xA0\xBCSong");
    const std::string status = app->status_var.get();

    app->cmd_save_one();

    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].title, "エラー");
    EXPECT_EQ(dialogs.of_kind("error")[0].message, "title に壊れた文字があります。");
    EXPECT_EQ(entries_text(), before);
    EXPECT_EQ(app->status_var.get(), status);
    EXPECT_EQ(app->form_view().var("title").get(), "\xED\xA0\xBCSong");
}

TEST_F(TextSafetyTest, SearchWithHalfACharacterShowsNoRowAndFailsNothing) {
    open({song(1, "🎵Song"), song(2, "Other")});
    app->search_var.set("🎵");
    EXPECT_EQ(rows(), std::vector<std::string>{"1  🎵Song"});
    tk.call({app->paths.search_entry, "delete", "1"});  // the second half goes

    EXPECT_EQ(app->search_var.get(), "\xED\xA0\xBC");
    EXPECT_EQ(rows(), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.of_kind("error").empty());
}

// A title too long for a field to lay out at every key: the field says so,
// and a save keeps the title until the field is changed.
TEST_F(TextSafetyTest, ATitleTooLongForItsFieldIsHeldBackAndKept) {
    const std::string long_title(mde::editor::FIELD_TEXT_LIMIT + 1, 'x');
    json::Value stored = song(1, long_title);
    for (const char* key : {"genre", "artist", "bga_filename"}) {
        stored.as_object().set(key, json::Value("x"));
    }
    open({stored, song(2, "b")});
    const std::string notice = mde::editor::held_back_notice(long_title.size());
    EXPECT_EQ(app->form_view().var("title").get(), notice);
    EXPECT_EQ(tk.call({app->paths.e_title, "get"}), notice);

    app->cmd_save_one();
    EXPECT_TRUE(dialogs.of_kind("error").empty());
    EXPECT_EQ(app->status_var.get(), "1曲を更新しました");
    EXPECT_EQ(app->document().entries()[0].as_object().at("title").as_string(), long_title);

    app->form_view().var("title").set("short");
    app->cmd_save_one();
    EXPECT_EQ(app->document().entries()[0].as_object().at("title").as_string(), "short");
}

#ifndef _WIN32
using mde::testing::xdotool;

// The window on a display of its own, for keys typed through the X server.
struct OwnDisplay {
    mde::testing::PrivateDisplay display;
};
class RealKeysTest : private OwnDisplay, public AppTest {
  protected:
    void SetUp() override { start(); }

    void type_into(const std::string& field, const std::vector<std::string>& keys) {
        tk.call({"focus", "-force", field});
        tk.call({"update"});
        xdotool(tk, keys);
    }
};

// Typed into the search field and the title field, U+1F3B5 then BackSpace
// takes the character whole, never bytes from beyond the field's text.
TEST_F(RealKeysTest, TypedCharacterBeyondTheBmpThenBackSpaceLeavesNoStrayBytes) {
    open({song(1, "a")});
    type_into(app->paths.search_entry, {"type", "--delay", "500", "🎵"});
    EXPECT_EQ(app->search_var.get(), "🎵");
    type_into(app->paths.search_entry, {"key", "--delay", "120", "BackSpace"});
    EXPECT_EQ(app->search_var.get(), "");

    type_into(app->paths.e_title, {"key", "--delay", "120", "End"});
    type_into(app->paths.e_title, {"type", "--delay", "500", "x🎵"});
    EXPECT_EQ(app->form_view().var("title").get(), "ax🎵");
    type_into(app->paths.e_title, {"key", "--delay", "120", "BackSpace"});
    EXPECT_EQ(app->form_view().var("title").get(), "ax");
}
#endif

// A dialog that, while it is open, gets Ctrl+S in its own field, as Tk's file
// dialog does when the user presses it there: Tk's dialogs hold a grab.
class KeyInDialogs : public FakeDialogs {
  public:
    explicit KeyInDialogs(tk::Interp& tk) : tk_(tk) {}

    std::optional<std::string> ask_open_path(const std::string& title,
                                             const std::vector<mde::FileType>& filetypes) override {
        tk_.call({"toplevel", ".dialog"});
        tk_.call({"ttk::entry", ".dialog.path"});
        tk_.call({"pack", ".dialog.path"});
        tk_.call({"grab", "set", ".dialog"});
        tk_.call({"focus", "-force", ".dialog.path"});
        tk_.call({"update"});
        tk_.call({"event", "generate", ".dialog.path", "<Control-s>"});
        tk_.call({"grab", "release", ".dialog"});
        tk_.call({"destroy", ".dialog"});
        return FakeDialogs::ask_open_path(title, filetypes);
    }

  private:
    tk::Interp& tk_;
};

// A window over dialogs of the test's own making.
class DialogKeyTest : public AppTest {
  protected:
    void build_with(mde::Dialogs& own_dialogs) {
        app = std::make_unique<mde::App>(tk, own_dialogs, file_opener, false);
        run_startup();
    }
    void TearDown() override { app.reset(); }
};

TEST_F(DialogKeyTest, CtrlSDoesNothingWhileADialogIsOpen) {
    KeyInDialogs key_in_dialogs(tk);
    build_with(key_in_dialogs);
    write_file("music_data.json", database_text({song(1, "a")}));
    key_in_dialogs.paths.push_back("music_data.json");

    app->cmd_open();

    std::vector<std::string> kinds;
    for (const auto& asked : key_in_dialogs.asked) {
        kinds.push_back(asked.kind);
    }
    EXPECT_EQ(kinds, std::vector<std::string>{"open"});
    EXPECT_EQ(app->document().path(), "music_data.json");
    // Once the dialog is gone the key works again.
    tk.call({"focus", "-force", app->paths.search_entry});
    tk.call({"update"});
    tk.call({"event", "generate", app->paths.search_entry, "<Control-s>"});
    EXPECT_EQ(app->status_var.get(), "保存しました");
    app.reset();
}

// Tk's own open dialog, with Ctrl+S pressed in its file name field: no save
// dialog takes the open dialog's place, and nothing is saved. Escape, pressed
// again and again, closes whatever dialog stands.
TEST_F(DialogKeyTest, CtrlSInTksOwnOpenDialogIsIgnored) {
    if (tk.call({"tk", "windowingsystem"}) != "x11") {
        GTEST_SKIP() << "the system's own dialogs hold the window's keys themselves";
    }
    mde::TkDialogs tk_dialogs(tk);
    build_with(tk_dialogs);
    std::vector<std::string> grabs;
    std::vector<std::string> titles;
    const tk::Command press = tk.command([&] {
        grabs.push_back(tk.call({"grab", "current"}));
        const std::string focus = tk.call({"focus"});
        tk.call({"focus", "-force", focus});
        tk.call({"event", "generate", focus, "<Control-s>"});
    });
    tk::Command escape;
    escape = tk.command([&] {
        const std::string focus = tk.call({"focus"});
        if (!focus.empty()) {
            titles.push_back(tk.call({"wm", "title", tk.call({"winfo", "toplevel", focus})}));
            tk.call({"event", "generate", focus, "<Escape>"});
        }
        tk.call({"after", "300", escape});
    });
    tk.call({"after", "500", press});
    tk.call({"after", "1000", escape});

    app->cmd_open();
    tk.call({"after", "cancel", escape});

    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_FALSE(grabs[0].empty());
    EXPECT_EQ(titles, std::vector<std::string>{"music_data.json を選択"});
    EXPECT_FALSE(app->document().path().has_value());
    EXPECT_FALSE(std::filesystem::exists("config.json"));
    EXPECT_EQ(app->status_var.get(), "準備完了");
    app.reset();
}

}  // namespace
