/*
 * Tests the editor's start-up against a live Tk interpreter through the AppTest fixture. It covers
 * what start-up leaves with no settings, the window's title, sizes, menus and pane layout, and
 * reopening the database named by last_json in config.json. It also covers the fallbacks when that
 * reopen or the settings fail, and the tkdnd checks. Most checks read the fixture's recorded log
 * lines, the dialogs it was asked to show and the status label's text. build() alone leaves the
 * deferred start-up step to run_startup(), and StartupRaceTest puts work between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "editor/window_geometry.hpp"
#include "support/tk/text.hpp"

namespace {

using namespace std::string_literals;

using mde::testing::added_song;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::native_lines;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

using StartupTest = AppTest;

// Only the first failed-reopen case uses this, after "broken.json: ", for a top-level object that
// has no data array.
const std::string kFormatError = "JSONフォーマットが不正です（{data_ver, data: []} 必須）";

// With no config.json, start-up writes one log line, asks nothing and creates no settings file.
TEST_F(StartupTest, WithoutSettingsStartsEmptyAndQuiet) {
    start();
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
    EXPECT_EQ(shown_text(app->paths.status_label), "準備完了");
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(std::filesystem::exists("config.json"));
    EXPECT_FALSE(app->document().path().has_value());
    // The empty document still carries data_ver 32; the third failed-reopen case below checks that
    // a file's data_ver 7 never replaces it.
    EXPECT_EQ(app->document().data_ver(), json::Value(32));
    EXPECT_TRUE(app->document().entries().empty());
    EXPECT_TRUE(app->filtered_indices().empty());
    EXPECT_EQ(app->sort_key.get(), "song_id_asc");
    EXPECT_EQ(app->search_var.get(), "");
}

// The sizes are those of a 96 dpi display, grown to the display's scaling
// and to what the content asks for (the layout tests check the content).
TEST_F(StartupTest, WindowHasItsTitleAndSizes) {
    build();
    tk.process_events();
    EXPECT_EQ(tk.call({"wm", "title", "."}), "ざるびんてver1.0");
    // Tk's scaling factor lets scaled_px turn the 96 dpi sizes into this display's pixels, so the
    // bounds hold on scaled displays too.
    const double scaling = std::stod(tk.call({"tk", "scaling"}));
    const std::vector<std::string> minimum = tk::split_list(tk.call({"wm", "minsize", "."}));
    ASSERT_EQ(minimum.size(), 2u);
    // GE rather than EQ, since the content may ask for more than the designed minimum.
    EXPECT_GE(std::stoi(minimum[0]), mde::editor::scaled_px(1000, scaling));
    EXPECT_GE(std::stoi(minimum[1]), mde::editor::scaled_px(640, scaling));
    EXPECT_GE(std::stoi(tk.call({"winfo", "width", "."})), mde::editor::scaled_px(1200, scaling));
    EXPECT_GE(std::stoi(tk.call({"winfo", "height", "."})), mde::editor::scaled_px(720, scaling));
}

TEST_F(StartupTest, MenuHoldsTheFileCommands) {
    build();
    const std::string menu = app->paths.file_menu;
    EXPECT_EQ(tk.call({".", "cget", "-menu"}), app->paths.menubar);
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "0", "-label"}), "ファイル(F)");
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "0", "-menu"}), menu);
    EXPECT_EQ(tk.call({menu, "cget", "-tearoff"}), "0");
    // "end" is 6, so the menu has seven entries: the six items checked below plus the separator at
    // 5.
    EXPECT_EQ(tk.call({menu, "index", "end"}), "6");
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-label"}), "開く(O)...");
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-accelerator"}), "Ctrl+O");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-label"}), "保存(S)");
    EXPECT_EQ(tk.call({menu, "entrycget", "1", "-accelerator"}), "Ctrl+S");
    EXPECT_EQ(tk.call({menu, "entrycget", "2", "-label"}), "名前を付けて保存(A)...");
    EXPECT_EQ(tk.call({menu, "entrycget", "2", "-accelerator"}), "Ctrl+Shift+S");
    EXPECT_EQ(tk.call({menu, "entrycget", "3", "-label"}), "最近使ったファイル(R)");
    EXPECT_EQ(tk.call({menu, "entrycget", "3", "-menu"}), app->paths.recent_menu);
    EXPECT_EQ(tk.call({menu, "entrycget", "4", "-label"}), "BMSフォルダから曲を追加(B)…");
    EXPECT_EQ(tk.call({menu, "type", "5"}), "separator");
    EXPECT_EQ(tk.call({menu, "entrycget", "6", "-label"}), "終了(X)");
    // Alt and the letter in brackets picks each item: in every menu the
    // underline is under that letter, and no two items of a menu share it.
    std::vector<std::string> menus{app->paths.menubar, app->paths.row_menu, app->paths.field_menu};
    // Indexed rather than range-based, because cascades found in the loop are appended to menus
    // and then checked in later passes; push_back would invalidate an iterator.
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // Copied, not referenced, since a push_back below may reallocate menus and leave a
        // reference dangling.
        const std::string shown = menus[i];
        // Letters are collected per menu, so the same letter in two different menus is allowed.
        std::set<std::string> letters;
        const int last = std::stoi(tk.call({shown, "index", "end"}));
        for (int item = 0; item <= last; ++item) {
            const std::string index = std::to_string(item);
            const std::string type = tk.call({shown, "type", index});
            if (type == "separator") {
                continue;
            }
            if (type == "cascade") {
                menus.push_back(tk.call({shown, "entrycget", index, "-menu"}));
            }
            const std::string label = tk.call({shown, "entrycget", index, "-label"});
            // The last '(' must be followed by exactly one byte and ')'; for "開く(O)..." that byte
            // is "O". Byte indices suit the ASCII letter, but -underline counts characters, so
            // Tcl's own string index reads the underlined one.
            const std::size_t open = label.rfind('(');
            if (open == std::string::npos || label.size() < open + 3 || label[open + 2] != ')') {
                continue;  // "1 path" in the recent files, "（なし）"
            }
            const std::string underline = tk.call({shown, "entrycget", index, "-underline"});
            const std::string letter = tk.call({"string", "index", label, underline});
            EXPECT_EQ(letter, label.substr(open + 1, 1)) << label;
            // insert's second member is false when this menu already used the letter, which flags
            // the duplicate.
            EXPECT_TRUE(letters.insert(letter).second) << shown << ": " << label;
        }
    }
    // The bar, its four menus, the recent files, and the two right-click menus.
    EXPECT_GE(menus.size(), 8u);
}

// Where the regions stand is checked below and by the layout tests.
TEST_F(StartupTest, SkeletonHasItsRegionsAndTexts) {
    build();
    // The main area is a horizontal ttk panedwindow holding the list pane, then the form pane,
    // weighted 1 and 2.
    EXPECT_EQ(tk.call({"winfo", "class", app->paths.main_pane}), "TPanedwindow");
    EXPECT_EQ(tk.call({app->paths.main_pane, "cget", "-orient"}), "horizontal");
    EXPECT_EQ(tk::split_list(tk.call({app->paths.main_pane, "panes"})),
              (std::vector<std::string>{app->paths.list_pane, app->paths.form_pane}));
    EXPECT_EQ(tk.call({app->paths.main_pane, "pane", app->paths.list_pane, "-weight"}), "1");
    EXPECT_EQ(tk.call({app->paths.main_pane, "pane", app->paths.form_pane, "-weight"}), "2");
    EXPECT_EQ(tk.call({app->paths.btn_open, "cget", "-text"}), "JSONを開く...");
    EXPECT_EQ(tk.call({app->paths.open_log_btn, "cget", "-text"}), "ログを開く");
}

// The panes start at the widths their controls ask for and share every change
// of the main area's width 1 : 2; the regions stand top to bottom with the
// open button and the log button at the right ends.
TEST_F(StartupTest, SkeletonFillsTheWindowAsDesigned) {
    build();
    tk.process_events();
    auto number = [&](const std::string& what, const std::string& widget) {
        return std::stoi(tk.call({"winfo", what, widget}));
    };
    const int list_width = number("width", app->paths.list_pane);
    const int form_width = number("width", app->paths.form_pane);
    const int window_width = number("width", ".");
    // x of the main pane within the root gives the outer padding, used on both sides below.
    const int pad = number("x", app->paths.main_pane);  // 8 at 96 dpi
    EXPECT_EQ(pad, mde::editor::scaled_px(8, std::stod(tk.call({"tk", "scaling"}))));
    EXPECT_GT(list_width, 150);
    EXPECT_EQ(number("width", app->paths.main_pane), window_width - 2 * pad);
    EXPECT_EQ(number("x", app->paths.top_bar) + number("width", app->paths.top_bar),
              window_width - pad);
    // btn_open's x is relative to the top bar, so its right edge meeting the bar's width puts it
    // at the bar's right end.
    EXPECT_EQ(number("x", app->paths.btn_open) + number("width", app->paths.btn_open),
              number("width", app->paths.top_bar));
    // The status bar's bottom edge is the window's bottom edge.
    EXPECT_EQ(number("y", app->paths.status_bar) + number("height", app->paths.status_bar),
              number("height", "."));
    EXPECT_EQ(number("x", app->paths.open_log_btn) + number("width", app->paths.open_log_btn),
              window_width - pad);
    EXPECT_LT(number("y", app->paths.top_bar), number("y", app->paths.main_pane));
    EXPECT_LT(number("y", app->paths.main_pane), number("y", app->paths.status_bar));

    // 300 px more are shared 100 : 200.
    tk.call({"wm", "geometry", ".",
             std::to_string(window_width + 300) + "x" + tk.call({"winfo", "height", "."})});
    tk.process_events();
    // With weights 1 and 2, the extra 300 px split 300/3 = 100 and 2*300/3 = 200; the tolerance of
    // 2 allows for rounding.
    EXPECT_NEAR(number("width", app->paths.list_pane) - list_width, 100, 2);
    EXPECT_NEAR(number("width", app->paths.form_pane) - form_width, 200, 2);
}

TEST_F(StartupTest, ReopensTheLastDatabase) {
    // Two songs plus a config naming their file make start-up reopen it and show both rows
    // unfiltered.
    write_file("music_data.json", database_text({added_song(1000, "曲"), added_song(1001, "歌")}));
    const std::string config = "{\n  \"last_json\": \"music_data.json\"\n}";
    write_file("config.json", config);
    start();
    EXPECT_EQ(app->document().path(), "music_data.json");
    EXPECT_EQ(app->document().entries().size(), 2u);
    EXPECT_EQ(app->filtered_indices(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(shown_text(app->paths.status_label), "読み込み完了");
    // The status line of the load comes before the start line.
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[STATUS] 読み込み完了", "[INFO] App started"}));
    // Reopening reads config.json but leaves its bytes as they were.
    EXPECT_EQ(read_file("config.json"), config);
    EXPECT_TRUE(dialogs.asked.empty());
}

// Work done before the deferred step ran (a song added, a database opened)
// is not replaced by the last database: an "[INFO]" line says why.
class StartupRaceTest : public AppTest {
  protected:
    // Writes last.json with song 1000 and a config naming it, builds without the deferred step,
    // runs work, snapshots the entries, then runs start-up. songs is the count work leaves: one
    // after add_song on the empty document, two after opening two songs.
    void expect_work_kept(const std::function<void()>& work, std::size_t songs) {
        write_file("last.json", database_text({song(1000, "曲")}));
        write_file("config.json", "{\n  \"last_json\": \"last.json\"\n}");
        build();
        work();
        const json::Array before = app->document().entries();
        run_startup();
        EXPECT_EQ(app->document().entries(), before);
        EXPECT_EQ(app->document().entries().size(), songs);
        // Also holds when the path is unset, as after add_song alone, since an empty optional
        // never equals a string.
        EXPECT_NE(app->document().path(), "last.json");
        const std::vector<std::string> messages = log_messages();
        // The open itself made its database the last one: the line names that.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& m) {
                                    // Exactly one such line, whichever of the two kinds of work
                                    // came first.
                                    return m.starts_with(
                                        "[INFO] last database not opened: the songs were changed "
                                        "or a database was opened before start-up ended: ");
                                }),
                  1);
        EXPECT_TRUE(dialogs.of_kind("error").empty());
    }
};

TEST_F(StartupRaceTest, ASongAddedBeforeTheReopenIsKept) {
    // One song, id 5, instead of last.json's song 1000.
    expect_work_kept([this] { add_song(5, "new"); }, 1);
}

TEST_F(StartupRaceTest, ADatabaseOpenedBeforeTheReopenIsKept) {
    // The opened database's two songs, not last.json's one.
    expect_work_kept([this] { open({song(7, "a"), song(8, "b")}); }, 2);
}

struct FailedReopenCase {
    std::string bytes;
    // With error empty, prefix + error is the prefix alone, so any message after the prefix
    // passes.
    std::string error;  // the start of the error's own text; empty: any text
    // Labels each parameterised case by its bytes through case_label, so failing cases can be told
    // apart.
    friend void PrintTo(const FailedReopenCase& c, std::ostream* os) {
        *os << mde::testing::case_label(c.bytes);
    }
};

class FailedReopenTest : public AppTest, public ::testing::WithParamInterface<FailedReopenCase> {};

// The window is there when the dialog shows; "[INFO] App started" follows it.
TEST_P(FailedReopenTest, ShowsTheOpenDialogWithoutAnErrorLine) {
    write_file("broken.json", GetParam().bytes);
    const std::string config = "{\n  \"last_json\": \"broken.json\"\n}";
    write_file("config.json", config);
    start();
    // A failed reopen asks exactly one error dialog and nothing else.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "error");
    EXPECT_EQ(dialogs.asked[0].title, "エラー");
    const std::string prefix = "JSONの読み込みに失敗しました。\n";
    // rfind(..., 0) == 0 is a starts-with test on the message.
    EXPECT_EQ(dialogs.asked[0].message.rfind(prefix + GetParam().error, 0), 0u)
        << dialogs.asked[0].message;
    // The message must go on past the prefix, even when the case's error is empty.
    EXPECT_GT(dialogs.asked[0].message.size(), prefix.size());
    // The log was still empty when the dialog was shown; the failure writes no log line of its
    // own.
    EXPECT_EQ(messages_of(dialogs.asked[0].log_when_shown), std::vector<std::string>{});
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
    // The failed reopen leaves last_json in place rather than clearing it.
    EXPECT_EQ(read_file("config.json"), config);
    EXPECT_FALSE(app->document().path().has_value());
    EXPECT_EQ(app->document().data_ver(), json::Value(32));
    EXPECT_TRUE(app->document().entries().empty());
    EXPECT_EQ(shown_text(app->paths.status_label), "準備完了");
}

// Cases: no data array, text cut off inside the array, and an element that is a string instead of
// an object.
INSTANTIATE_TEST_SUITE_P(
    Startup, FailedReopenTest,
    ::testing::Values(FailedReopenCase{"{\"data_ver\": 32}", "broken.json: " + kFormatError},
                      FailedReopenCase{"{\"data_ver\": 32, \"data\": [",
                                       "broken.json: expected a value"},
                      FailedReopenCase{"{\"data_ver\": 7, \"data\": [{}, \"曲\"]}",
                                       "broken.json: data[1] is a text, not an object"}));

struct LastJsonCase {
    std::string config;
    // The expected log lines, in order.
    std::vector<std::string> log;
    friend void PrintTo(const LastJsonCase& c, std::ostream* os) {
        *os << mde::testing::case_label(c.config);
    }
};

class LastJsonTest : public AppTest, public ::testing::WithParamInterface<LastJsonCase> {};

TEST_P(LastJsonTest, LoadsNothingWithoutAUsableLastJson) {
    const LastJsonCase& c = GetParam();
    // A readable music_data.json exists, so each case proves the config alone kept it from
    // loading.
    write_file("music_data.json", database_text({song(1000, "曲")}));
    write_file("config.json", c.config);
    start();
    EXPECT_EQ(log_messages(), c.log);
    EXPECT_FALSE(app->document().path().has_value());
    EXPECT_TRUE(dialogs.asked.empty());
    // No case makes start-up rewrite the settings file.
    EXPECT_EQ(read_file("config.json"), c.config);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LastJsonTest,
    ::testing::Values(
        LastJsonCase{"{}", {"[INFO] App started"}},
        LastJsonCase{"{\"last_json\": \"\"}", {"[INFO] App started"}},
        LastJsonCase{"{\"last_json\": \"gone.json\"}",
                     {"[WARN] last database not found: gone.json", "[INFO] App started"}},
        LastJsonCase{"{\"last_json\": \"music_data.json\\u0000x\"}",
                     {"[WARN] last database not found: music_data.json\0x"s, "[INFO] App started"}},
        LastJsonCase{
            "{\"last_json\": null}",
            {"[WARN] config load failed: last_json is null, not text", "[INFO] App started"}},
        LastJsonCase{"{\"last_json\": 5}",
                     {"[WARN] config load failed: last_json is a whole number, not text",
                      "[INFO] App started"}},
        LastJsonCase{
            "{\"last_json\": [\"music_data.json\"]}",
            {"[WARN] config load failed: last_json is an array, not text", "[INFO] App started"}},
        LastJsonCase{"[\"music_data.json\"]",
                     {"[WARN] config load failed: config.json holds an array, not an object",
                      "[INFO] App started"}},
        LastJsonCase{"\"music_data.json\"",
                     {"[WARN] config load failed: config.json holds a text, not an object",
                      "[INFO] App started"}}));

TEST_F(StartupTest, BrokenSettingsFileIsWarnedAboutAndReplacedAtTheNextOpen) {
    write_file("music_data.json", database_text({}));
    // The trailing comma leaves the settings as invalid JSON.
    write_file("config.json", "{\"last_json\": \"music_data.json\",");
    start();
    std::vector<std::string> log = log_messages();
    ASSERT_EQ(log.size(), 2u);
    // Only the prefix is fixed; the parser's own text follows and must not be empty.
    EXPECT_EQ(log[0].rfind("[WARN] config load failed: ", 0), 0u) << log[0];
    EXPECT_GT(log[0].size(), std::string("[WARN] config load failed: ").size());
    EXPECT_EQ(log[1], "[INFO] App started");
    EXPECT_FALSE(app->document().path().has_value());

    // The fake dialogs answer the next open dialog with this queued path.
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    // The open rewrites the whole file with both last_json and recent_json, replacing the broken
    // text.
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"last_json\": \"music_data.json\",\n  \"recent_json\": [\n"
                           "    \"music_data.json\"\n  ]\n}"));
}

TEST_F(StartupTest, OneWarningWhenTkdndIsMissing) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes drops without tkdnd (windows_drop_test.cpp)";
#endif
    // Makes "package require tkdnd" fail in this interpreter.
    tk.call({"package", "forget", "tkdnd"});
    tk.call({"package", "ifneeded", "tkdnd", "999", "error {no tkdnd here}"});
    // The warning quotes the error raised by the failed load.
    build(false);
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{
                  "[WARN] drag-and-drop library (tkdnd) not available: no tkdnd here"}));
    EXPECT_FALSE(app->dnd_enabled());
}

TEST_F(StartupTest, NoLineWhenTheRootAlreadyHasTkdnd) {
#ifdef _WIN32
    GTEST_SKIP() << "the editor on Windows does without tkdnd: Debian builds none for it";
#endif
    // ASSERT ends the test where the probe finds no tkdnd, since the check below presumes it
    // present.
    ASSERT_TRUE(mde::probe_tkdnd(tk));
    build(true);
    EXPECT_EQ(log_messages(), std::vector<std::string>{});
    EXPECT_TRUE(app->dnd_enabled());
}

TEST_F(StartupTest, InfoLineWhenTkdndLoadsOnlyAtTheSecondCheck) {
#ifdef _WIN32
    GTEST_SKIP() << "the editor on Windows does without tkdnd: Debian builds none for it";
#endif
    // Here tkdnd is found at the second check, and one INFO line says so.
    build(false);
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[INFO] drag-and-drop support (tkdnd) is active"}));
    EXPECT_TRUE(app->dnd_enabled());
}

TEST_F(StartupTest, QuitDestroysTheWindowWithoutALogLine) {
    start();
    // Invoking the menu item by its label quits and destroys the main window.
    tk.call({app->paths.file_menu, "invoke", "終了(X)"});
    EXPECT_FALSE(tk.has_main_window());
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
}

TEST_F(StartupTest, LogButtonOpensTheLogAndLogsNothing) {
    start();
    tk.call({app->paths.open_log_btn, "invoke"});
    // The fixture's file_opener records the path it was given; the button asks it to open app.log.
    EXPECT_EQ(file_opener.opened, (std::vector<std::string>{"app.log"}));
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
}

TEST_F(StartupTest, StatusShowsAndLogsEveryText) {
    start();
    // The same text twice is logged twice: status does not skip repeats.
    app->status("保存しました");
    app->status("保存しました");
    EXPECT_EQ(shown_text(app->paths.status_label), "保存しました");
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[INFO] App started", "[STATUS] 保存しました",
                                        "[STATUS] 保存しました"}));
}

}  // namespace
