/*
 * Tests the editor's chart import by calling its handlers directly instead of dragging. The
 * fixture starts the app and puts old values in four form fields, so each test can see which
 * fields an import replaced. Paths reach the handlers as a Tcl list parsed by
 * mde::tkdnd_dropped_paths. Results are read from the form variables, the status variable and the
 * log lines added after a counted point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/tkdnd_drop_backend.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;
using namespace std::string_literals;

// "曲名" in Shift_JIS.
const std::string kSjisTitle = "\x8b\xc8\x96\xbc"s;

class BmsImportTest : public AppTest {
  protected:
    // title_ascii gets an old value of its own, different from title's, so a chart title copied
    // into it shows up in the form.
    void SetUp() override {
        start();
        app->form_view().var("title").set("old title");
        app->form_view().var("title_ascii").set("old ascii");
        app->form_view().var("genre").set("old genre");
        app->form_view().var("artist").set("old artist");
    }

    // A tag whose argument is empty is left out entirely, which is how the missing-tag cases are
    // built. For example, chart("X") gives "#PLAYER 1\r\n#TITLE X\r\n#GENRE G\r\n#ARTIST A\r\n",
    // with CRLF line ends throughout.
    static std::string chart(const std::string& title, const std::string& genre = "G",
                             const std::string& artist = "A") {
        std::string text = "#PLAYER 1\r\n";
        if (!title.empty())
            text += "#TITLE " + title + "\r\n";
        if (!genre.empty())
            text += "#GENRE " + genre + "\r\n";
        if (!artist.empty())
            text += "#ARTIST " + artist + "\r\n";
        return text;
    }

    // Keeps the field order title, title_ascii, genre, artist, which every expected vector below
    // follows.
    std::vector<std::string> fields() {
        return {app->form_view().var("title").get(), app->form_view().var("title_ascii").get(),
                app->form_view().var("genre").get(), app->form_view().var("artist").get()};
    }

    // Returns the log lines after the first `count` lines. `count` is a log size read before the
    // action under test, so the result is what that action logged; `count` must not be larger than
    // the log's current size.
    std::vector<std::string> messages_since(std::size_t count) {
        std::vector<std::string> all = log_messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(count), all.end()};
    }
};

TEST_F(BmsImportTest, EachTargetPicksTheFirstPathItsRuleLets) {
    std::filesystem::create_directory("dir with blank");
    write_file("dir with blank/a.bms", chart("Label Song"));
    write_file("{braced}.BME", chart("Area Song"));
    write_file("other.bml", chart("Not Taken"));
    // Tcl's list command braces the entries that hold braces or blanks, so the parser has to
    // unquote them back into single paths.
    const std::string drop = tk.call(
        {"list", "notes.txt", "missing.bms", "{braced}.BME", "dir with blank/a.bms", "other.bml"});

    // The drop area takes .bms, .bme and .bml without asking whether they exist.
    app->_bms_handle_drop(
        mde::tkdnd_dropped_paths(tk.call({"list", "notes.txt", "{braced}.BME", "other.bml"})));
    // The area takes the first chart extension in any case, so "{braced}.BME" wins over
    // "other.bml". Its title also fills title_ascii, and genre and artist come from chart()'s
    // defaults.
    EXPECT_EQ(fields(), (std::vector<std::string>{"Area Song", "Area Song", "G", "A"}));
    EXPECT_EQ(app->status_var.get(), "BMS情報を読み込みました：{braced}.BME");

    // The hint label takes only an existing .bms.
    app->on_drop_files(mde::tkdnd_dropped_paths(drop));
    // The label skips notes.txt, skips missing.bms because no file exists, and skips
    // "{braced}.BME" because it is not .bms. It takes "dir with blank/a.bms", which comes before
    // other.bml.
    EXPECT_EQ(fields(), (std::vector<std::string>{"Label Song", "Label Song", "G", "A"}));
    EXPECT_EQ(app->status_var.get(), "BMSからタイトル/ジャンル/アーティストを取り込みました");

    // Nothing passes: nothing happens.
    const std::size_t logged = log_messages().size();
    // Every path here fails the label's rule: no such file, the wrong extension, and not a chart.
    app->on_drop_files(
        mde::tkdnd_dropped_paths(tk.call({"list", "missing.bms", "other.bml", "notes.txt"})));
    // Only the last extension counts, so "x.bms.txt" is treated as a .txt file.
    app->_bms_handle_drop(mde::tkdnd_dropped_paths(tk.call({"list", "notes.txt", "x.bms.txt"})));
    // Not even a status line was logged, so a drop where no path passes leaves no trace.
    EXPECT_EQ(log_messages().size(), logged);
}

// A path may come as real text, or as its UTF-8 bytes one character each, as
// tkdnd hands it over on X11; both name the same chart.
TEST_F(BmsImportTest, NonAsciiPathsArriveWholeEitherWay) {
    write_file("譜面 café.bms", chart("Unicode Path"));
    // Each UTF-8 byte becomes one Tcl character with that byte's code. For example, "é" is the
    // bytes C3 A9, so it becomes the two characters U+00C3 U+00A9.
    std::string as_bytes;
    for (unsigned char byte : std::string("譜面 café.bms")) {
        as_bytes += tk.call({"format", "%c", std::to_string(byte)});
    }
    for (const std::string& path : {std::string("譜面 café.bms"), as_bytes}) {
        // Clearing the title before each pass stops the second pass from passing on the first
        // pass's result.
        app->form_view().var("title").set("");
        app->on_drop_files(mde::tkdnd_dropped_paths(tk.call({"list", path})));
        EXPECT_EQ(app->form_view().var("title").get(), "Unicode Path");
    }
}

TEST_F(BmsImportTest, MissingTagsKeepTheirFieldsAndOnlyTheLabelWarns) {
    write_file("only title.bms", chart(kSjisTitle, "", ""));
    const std::string path = std::filesystem::absolute("only title.bms").string();

    std::size_t logged = log_messages().size();
    // The drop area's path reads the Shift_JIS title into both title fields, keeps genre and
    // artist, and logs only a status line.
    app->_bms_apply_file(path);
    EXPECT_EQ(fields(), (std::vector<std::string>{"曲名", "曲名", "old genre", "old artist"}));
    EXPECT_EQ(messages_since(logged),
              (std::vector<std::string>{"[STATUS] BMS情報を読み込みました：only title.bms"}));

    logged = log_messages().size();
    // The label's path warns once for each missing tag, naming the full path. It then still
    // reports the import as done.
    app->apply_bms(path);
    EXPECT_EQ(messages_since(logged),
              (std::vector<std::string>{
                  "[WARN] BMS GENRE not found: " + path, "[WARN] BMS ARTIST not found: " + path,
                  "[STATUS] BMSからタイトル/ジャンル/アーティストを取り込みました"}));
}

TEST_F(BmsImportTest, AChartThatCannotBeReadIsNotReportedAsRead) {
    std::size_t logged = log_messages().size();
    // The missing file gives exactly a parse warning and a failure status, and every field keeps
    // its old value.
    app->_bms_apply_file("missing.bms");
    std::vector<std::string> messages = messages_since(logged);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rfind("[WARN] BMS parse failed: ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], "[STATUS] BMSの読み込みに失敗しました：missing.bms");
    EXPECT_EQ(fields(),
              (std::vector<std::string>{"old title", "old ascii", "old genre", "old artist"}));

    // A directory named like a chart exists, so it passes the label's existence rule but cannot be
    // read.
    std::filesystem::create_directory("folder.bms");
    logged = log_messages().size();
    app->on_drop_files(mde::tkdnd_dropped_paths(tk.call({"list", "folder.bms"})));
    messages = messages_since(logged);
    // There are five lines, and only the first, second and last are pinned here. The TITLE warning
    // follows the parse failure, and the status comes last.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].rfind("[WARN] BMS parse failed: ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], "[WARN] BMS TITLE not found: folder.bms");
    EXPECT_EQ(messages[4], "[STATUS] BMSの読み込みに失敗しました：folder.bms");
}

TEST_F(BmsImportTest, ClickOpensTheChartDialogAndCancelDoesNothing) {
    const std::size_t logged = log_messages().size();
    // A left click on the drop area opens the open-file dialog. Since no answer is queued, the
    // dialog comes back cancelled.
    tk.call({"event", "generate", app->paths.frame_bms_drop, "<ButtonPress-1>"});
    ASSERT_EQ(dialogs.of_kind("open").size(), 1u);
    const mde::testing::AskedDialog asked = dialogs.of_kind("open")[0];
    EXPECT_EQ(asked.title, "BMS / BME / BML を選択");
    ASSERT_EQ(asked.filetypes.size(), 2u);
    EXPECT_EQ(asked.filetypes[0].label, "BMS/BME/BML");
    EXPECT_EQ(asked.filetypes[0].pattern, "*.bms *.bme *.bml");
    EXPECT_EQ(asked.filetypes[1].label, "すべて");
    EXPECT_EQ(asked.filetypes[1].pattern, "*.*");
    // A cancelled dialog logs nothing and leaves the fields alone.
    EXPECT_EQ(log_messages().size(), logged);

    // Any name chosen under "すべて" is read as a chart.
    write_file("chart.txt", chart("[exec touch pwned] {$x} \\"));
    // The queued path becomes the answer to the next dialog the app asks.
    dialogs.paths.push_back("chart.txt");
    tk.call({"event", "generate", app->paths.frame_bms_drop, "<ButtonPress-1>"});
    // Brackets, braces, a $ reference and a backslash reach the title as they are written.
    EXPECT_EQ(app->form_view().var("title").get(), "[exec touch pwned] {$x} \\");
    EXPECT_EQ(app->status_var.get(), "BMS情報を読み込みました：chart.txt");
    // No file named pwned exists, so the bracketed text was never run as a Tcl command.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(BmsImportTest, ImportChangesOnlyTheFormUntilASave) {
    write_file("music_data.json", mde::testing::database_text({song(1, "stored")}));
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    write_file("c.bms", chart("Imported"));
    const auto before = app->document().entries();
    // The import fills only the form, and the stored entries compare equal to the copy taken
    // before it. The open selected position 0, and that selection stays.
    app->_bms_apply_file("c.bms");
    EXPECT_EQ(app->document().entries(), before);
    EXPECT_EQ(app->selected_position(), 0u);
}

TEST_F(BmsImportTest, HintLabelBecomesADropTargetWhenDropsWork) {
    // tkdnd may not load in this environment, so both label texts are valid outcomes, and each
    // branch checks its own.
    if (!app->dnd_enabled()) {
        EXPECT_EQ(tk.call({app->paths.dnd_label, "cget", "-text"}),
                  ".bms をドラッグ＆ドロップ（有効化されていません）");
        return;
    }
    EXPECT_EQ(tk.call({app->paths.dnd_label, "cget", "-text"}),
              ".bms をドラッグ＆ドロップ（有効）");
    const std::vector<std::string> messages = all_log_messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), mde::testing::kDropsEnabledLine),
              messages.end());
    // The drops-enabled line must appear before the final startup line, so drop support is set up
    // while the app starts.
    EXPECT_EQ(messages.back(), "[INFO] App started");
}

}  // namespace
