/*
 * Tests the editor's file commands, cmd_open and cmd_save and the button, menu and Ctrl+S routes
 * to them. They use real files in the working directory and scripted answers from the fake
 * dialogs. Each test writes its files before start(), queues a dialog path, runs a command, and
 * then reads the document, the status label, the log, config.json and the backups beside the
 * database. The checks fix the order of a save's steps (entry check, backup, write, read-back,
 * report) and what a failed open or save must leave unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"

namespace {

using mde::testing::added_song;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::native_lines;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

using FileCommandsTest = AppTest;

// Returns the names of the files in `dir` that start with music_data_backup_. The directory
// iterator's order is unspecified, so callers index the result only when they expect a single
// backup.
std::vector<std::string> backups_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        std::string name = item.path().filename().string();
        if (name.rfind("music_data_backup_", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// rfind starting at 0 can only match at position 0, so this is a prefix test. An empty prefix
// always matches, which lets a case with an empty expected error accept any text.
bool starts_with(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

TEST_F(FileCommandsTest, OpenAsksForAJsonFile) {
    start();
    app->cmd_open();
    // No path is queued, so the dialog cancels and the open stops after asking once.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const auto& asked = dialogs.asked[0];
    EXPECT_EQ(asked.kind, "open");
    EXPECT_EQ(asked.title, "music_data.json を選択");
    ASSERT_EQ(asked.filetypes.size(), 2u);
    EXPECT_EQ(asked.filetypes[0].label, "JSON");
    EXPECT_EQ(asked.filetypes[0].pattern, "*.json");
    EXPECT_EQ(asked.filetypes[1].label, "すべて");
    EXPECT_EQ(asked.filetypes[1].pattern, "*.*");
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing) {
    start();
    // Invoking the button reaches the same command; the dialog returns nothing.
    tk.call({app->paths.btn_open, "invoke"});
    EXPECT_EQ(dialogs.asked.size(), 1u);
    // A cancel logs nothing beyond start-up, writes no config.json and leaves the document without
    // a path.
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
    EXPECT_FALSE(std::filesystem::exists("config.json"));
    EXPECT_FALSE(app->document().path().has_value());
}

TEST_F(FileCommandsTest, OpenTakesTheDatabaseAndRemembersIt) {
    // data_ver is a string here, and the open must keep it exactly as given.
    write_file("music_data.json",
               database_text({added_song(1000, "曲"), added_song(1001, "歌")}, json::Value("v33")));
    start();
    // A search text and a sort set before the open must survive it.
    app->search_var.set("検索");
    app->sort_key.set("title_降順");
    dialogs.paths.push_back("music_data.json");
    // Entry 0 of the file menu runs the open.
    tk.call({app->paths.file_menu, "invoke", "0"});
    EXPECT_EQ(app->document().path(), "music_data.json");
    EXPECT_EQ(app->document().data_ver(), json::Value("v33"));
    ASSERT_EQ(app->document().entries().size(), 2u);
    EXPECT_EQ(app->document().entries()[1].as_object().at("title"), json::Value("歌"));
    EXPECT_EQ(shown_text(app->paths.status_label), "読み込み完了");
    EXPECT_EQ(app->search_var.get(), "検索");
    EXPECT_EQ(app->sort_key.get(), "title_降順");
    // config.json records the file both as last_json and as the only recent_json item, indented by
    // two spaces, with the platform's line ends.
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"last_json\": \"music_data.json\",\n  \"recent_json\": [\n    "
                           "\"music_data.json\"\n  ]\n}"));
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[INFO] App started", "[STATUS] 読み込み完了"}));
}

TEST_F(FileCommandsTest, OpenOfAnEmptyDatabase) {
    write_file("empty.json", database_text({}));
    start();
    dialogs.paths.push_back("empty.json");
    app->cmd_open();
    EXPECT_EQ(app->document().path(), "empty.json");
    EXPECT_TRUE(app->document().entries().empty());
    // An empty data array gives no rows and still reports success.
    EXPECT_TRUE(app->filtered_indices().empty());
    EXPECT_EQ(shown_text(app->paths.status_label), "読み込み完了");
}

struct BadDatabaseCase {
    std::string name;
    std::string bytes;
    std::string error;  // the start of the error's text; empty: any text
};

TEST_F(FileCommandsTest, FailedOpenIsLoggedThenShownAndChangesNothing) {
    // The cases are: data missing, data not an array, broken JSON, a byte that is not valid UTF-8,
    // an entry that is a number, and a file that is not there (empty bytes, so it is never
    // written).
    const BadDatabaseCase cases[] = {
        {"no_data.json", "{\"data_ver\": 32}",
         "no_data.json: JSONフォーマットが不正です（{data_ver, data: []} 必須）"},
        {"data_not_array.json", "{\"data_ver\": 32, \"data\": {}}",
         "data_not_array.json: JSONフォーマットが不正です（{data_ver, data: []} 必須）"},
        {"not_json.json", "{\"data_ver\": 32, \"data\": [}", ""},
        {"not_utf8.json", "{\"data_ver\": 32, \"data\": [\"\xFF\"]}", ""},
        {"entry_not_object.json", "{\"data_ver\": 32, \"data\": [7]}",
         "entry_not_object.json: data[0] is a whole number, not an object"},
        {"missing.json", "", ""},
    };
    // A good database named by config.json is opened by start(), and every failed open must leave
    // that state in place.
    write_file("music_data.json", database_text({song(1000, "曲")}));
    write_file("config.json",
               "{\n  \"last_json\": \"music_data.json\",\n  \"recent_json\": [\n    "
               "\"music_data.json\"\n  ]\n}");
    for (const BadDatabaseCase& c : cases) {
        if (!c.bytes.empty()) {
            write_file(c.name, c.bytes);
        }
    }
    start();
    const std::string config = read_file("config.json");
    const json::Array entries = app->document().entries();
    // The status is set so that the check can show a failed open leaves it as it was.
    app->status("前の状態");
    for (const BadDatabaseCase& c : cases) {
        // Removing the log before each case makes it hold only that case's lines.
        std::filesystem::remove("app.log");
        dialogs.asked.clear();
        dialogs.paths.push_back(c.name);
        app->cmd_open();

        std::vector<std::string> log = log_messages();
        // Exactly one line, the failure; a failed open logs no status.
        ASSERT_EQ(log.size(), 1u) << c.name;
        ASSERT_TRUE(starts_with(log[0], "[ERROR] open failed: ")) << log[0];
        const std::string error = log[0].substr(std::string("[ERROR] open failed: ").size());
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(starts_with(error, c.error)) << error;
        // Whatever the failure, the dialog says which file it was.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        // Two dialogs: the open question, then the error.
        ASSERT_EQ(dialogs.asked.size(), 2u) << c.name;
        EXPECT_EQ(dialogs.asked[1].kind, "error");
        EXPECT_EQ(dialogs.asked[1].title, "エラー");
        // A file that is not there is said so in words of its own.
        const std::string sentence =
            c.name == "missing.json" ? "ファイルまたはフォルダーが見つかりません。\n" : "";
        EXPECT_EQ(dialogs.asked[1].message, "JSONの読み込みに失敗しました。\n" + sentence + error);
        // The log line comes before the dialog.
        EXPECT_EQ(messages_of(dialogs.asked[1].log_when_shown), log) << c.name;

        EXPECT_EQ(app->document().path(), "music_data.json") << c.name;
        EXPECT_EQ(app->document().data_ver(), json::Value(32)) << c.name;
        EXPECT_EQ(app->document().entries(), entries) << c.name;
        // The one entry of the database opened at start-up is still listed.
        EXPECT_EQ(app->filtered_indices(), (std::vector<std::size_t>{0})) << c.name;
        EXPECT_EQ(shown_text(app->paths.status_label), "前の状態") << c.name;
        EXPECT_EQ(read_file("config.json"), config) << c.name;
    }
}

TEST_F(FileCommandsTest, SaveWithoutAPathAsksAndACancelAsksAgainNextTime) {
    start();
    // No path is known and none is queued, so the save dialog cancels.
    app->cmd_save();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "save");
    EXPECT_EQ(dialogs.asked[0].title, "保存先を選択");
    EXPECT_EQ(dialogs.asked[0].default_extension, ".json");
    ASSERT_EQ(dialogs.asked[0].filetypes.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].filetypes[0].label, "JSON");
    EXPECT_EQ(dialogs.asked[0].filetypes[0].pattern, "*.json");
    // A cancelled save records no path, logs nothing and writes no config.json.
    EXPECT_FALSE(app->document().path().has_value());
    EXPECT_EQ(log_messages(), (std::vector<std::string>{"[INFO] App started"}));
    EXPECT_FALSE(std::filesystem::exists("config.json"));

    // The cancel left no path, so this save asks again.
    dialogs.paths.push_back("new.json");
    app->cmd_save();
    EXPECT_EQ(dialogs.of_kind("save").size(), 2u);
    EXPECT_EQ(app->document().path(), "new.json");
    // A save before any open writes an empty database.
    EXPECT_EQ(read_file("new.json"), database_text({}));
    EXPECT_EQ(
        read_file("config.json"),
        native_lines(
            "{\n  \"last_json\": \"new.json\",\n  \"recent_json\": [\n    \"new.json\"\n  ]\n}"));
    EXPECT_EQ(shown_text(app->paths.status_label), "保存しました");
    EXPECT_EQ(log_messages(),
              (std::vector<std::string>{"[INFO] App started", "[STATUS] 保存しました",
                                        "[INFO] saved: new.json"}));

    // From now on the path is known.
    app->cmd_save();
    EXPECT_EQ(dialogs.of_kind("save").size(), 2u);
}

TEST_F(FileCommandsTest, SaveBacksUpThenWritesThenReportsAndRemembers) {
    std::filesystem::create_directory("db");
    // The trailing newline differs from what the editor writes, so the backup can be told apart
    // from the rewritten file.
    const std::string original = database_text({song(1001, "旧"), song(1000, "曲")}) + "\n";
    write_file("db/music_data.json", original);
    start();
    dialogs.paths.push_back("db/music_data.json");
    app->cmd_open();
    // Removing the log leaves only the save's lines.
    std::filesystem::remove("app.log");

    app->cmd_save();
    std::vector<std::string> backups = backups_in("db");
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the bytes from before the save, trailing newline included. The file holds
    // the editor's layout of the same entries, kept in their stored order, 1001 before 1000.
    EXPECT_EQ(read_file("db/" + backups[0]), original);
    EXPECT_EQ(read_file("db/music_data.json"), database_text({song(1001, "旧"), song(1000, "曲")}));
    std::vector<std::string> log = log_messages();
    ASSERT_EQ(log.size(), 3u);
    // The backup is logged first, then the status, then the saved line.
    EXPECT_TRUE(starts_with(log[0], "[INFO] backup created: ")) << log[0];
    EXPECT_EQ(log[1], "[STATUS] 保存しました");
    EXPECT_EQ(log[2], "[INFO] saved: db/music_data.json");
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"last_json\": \"db/music_data.json\",\n  \"recent_json\": [\n    "
                           "\"db/music_data.json\"\n  ]\n}"));
    EXPECT_TRUE(dialogs.of_kind("error").empty());
}

// An empty `existing` means no file is written beforehand, so there is nothing to back up and
// `backups` is 0.
struct ChosenSavePathCase {
    std::string existing;  // the chosen file's bytes before the save; empty: no file
    std::size_t backups;
    // Names each case in the test output by the case_label of its bytes.
    friend void PrintTo(const ChosenSavePathCase& c, std::ostream* os) {
        *os << mde::testing::case_label(c.existing);
    }
};

class ChosenSavePathTest : public AppTest,
                           public ::testing::WithParamInterface<ChosenSavePathCase> {};

// A save before any open writes data_ver 32 and the entries so far, and backs
// up a file that is already there.
TEST_P(ChosenSavePathTest, BacksUpOnlyAnExistingFile) {
    const ChosenSavePathCase& c = GetParam();
    if (!c.existing.empty()) {
        write_file("chosen.json", c.existing);
    }
    start();
    dialogs.paths.push_back("chosen.json");
    // Adds an entry with no database open, so the save must ask for a path.
    add_song(1000, "新曲");
    app->cmd_save();
    std::vector<std::string> backups = backups_in(".");
    ASSERT_EQ(backups.size(), c.backups);
    if (!backups.empty()) {
        EXPECT_EQ(read_file(backups[0]), c.existing);
    }
    EXPECT_EQ(read_file("chosen.json"), database_text({added_song(1000, "新曲")}));
}

// One case with no file at the chosen path, and one with a small database there already.
INSTANTIATE_TEST_SUITE_P(FileCommands, ChosenSavePathTest,
                         ::testing::Values(ChosenSavePathCase{"", 0},
                                           ChosenSavePathCase{"{\"data_ver\": 1, \"data\": []}",
                                                              1}));

// A whole number longer than the reader takes is written, but does not read
// back: the failure comes after the backup and after the write.
TEST_F(FileCommandsTest, ReadBackFollowsTheBackupAndTheWrite) {
    const std::string original = database_text({song(1000, "曲")});
    write_file("music_data.json", original);
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    app->cmd_new();
    fill_required("長い数");
    // Five thousand nines: the form accepts it and the document stores it as an integer made from
    // those digits.
    app->form_view().var("volume").set(std::string(5000, '9'));
    app->cmd_save_one();
    // Copied so the entry can be compared after the save.
    const json::Value entry = app->document().entries().at(1);
    ASSERT_EQ(entry.as_object().at("volume"),
              json::Value::integer_from_digits(std::string(5000, '9')));
    std::filesystem::remove("app.log");
    const std::string status_before = app->status_var.get();

    app->cmd_save();
    std::vector<std::string> backups = backups_in(".");
    // One backup holding the original and a file holding both entries show that the backup and the
    // write both happened before the read-back failed.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(read_file(backups[0]), original);
    EXPECT_EQ(read_file("music_data.json"), database_text({song(1000, "曲"), entry}));
    std::vector<std::string> log = log_messages();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(starts_with(log[0], "[INFO] backup created: ")) << log[0];
    EXPECT_TRUE(starts_with(log[1], "[ERROR] save failed: ")) << log[1];
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    // The error dialog repeats the logged reason after its own first line.
    EXPECT_EQ(
        dialogs.of_kind("error")[0].message,
        "保存に失敗しました。\n" + log[1].substr(std::string("[ERROR] save failed: ").size()));
    // A failed read-back leaves the status untouched and the entries in memory.
    EXPECT_EQ(shown_text(app->paths.status_label), status_before);
    EXPECT_EQ(app->document().entries().size(), 2u);
}

TEST_F(FileCommandsTest, FailedSaveKeepsThePathAndStillRemembersIt) {
    // config.json names old.json, which does not exist, and holds a window member that must
    // survive the rewrite.
    write_file("config.json", "{\n  \"window\": 1,\n  \"last_json\": \"old.json\"\n}");
    start();
    // The directories in this path do not exist, so the write fails.
    dialogs.paths.push_back("no/such/dir/x.json");
    app->cmd_save();

    std::vector<std::string> log = log_messages();
    ASSERT_EQ(log.size(), 3u);
    // The first line is start-up's warning about old.json and the last is the failure.
    EXPECT_EQ(log[0], "[WARN] last database not found: old.json");
    ASSERT_TRUE(starts_with(log[2], "[ERROR] save failed: ")) << log[2];
    const std::string error = log[2].substr(std::string("[ERROR] save failed: ").size());
    EXPECT_NE(error.find("no/such/dir/x.json"), std::string::npos) << error;
    std::vector<mde::testing::AskedDialog> errors = dialogs.of_kind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "エラー");
    // A missing directory adds the same not-found sentence that a missing file adds on open.
    EXPECT_EQ(errors[0].message,
              "保存に失敗しました。\nファイルまたはフォルダーが見つかりません。\n" + error);
    EXPECT_EQ(messages_of(errors[0].log_when_shown), log);

    // Even a failed save keeps the chosen path as the document's path and records it in
    // config.json.
    EXPECT_EQ(app->document().path(), "no/such/dir/x.json");
    // The status line keeps what start-up said.
    EXPECT_EQ(shown_text(app->paths.status_label), "前回のファイルが見つかりません：old.json");
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"window\": 1,\n  \"last_json\": \"no/such/dir/x.json\",\n  "
                           "\"recent_json\": [\n    \"no/such/dir/x.json\"\n  ]\n}"));

    // The next save tries the same path without asking.
    app->cmd_save();
    EXPECT_EQ(dialogs.of_kind("save").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error").size(), 2u);
}

TEST_F(FileCommandsTest, SaveOfAnIncompleteEntryFailsBeforeTheBackupAndLeavesTheFile) {
    // The only entry has just a song_id and lacks required keys such as title.
    const std::string original = "{\"data_ver\": 32, \"data\": [{\"song_id\": 1000}]}";
    write_file("music_data.json", original);
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    // The entries are checked before the backup, so no backup is made and the file keeps its
    // bytes.
    app->cmd_save();
    std::vector<mde::testing::AskedDialog> errors = dialogs.of_kind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(starts_with(errors[0].message, "保存に失敗しました。\n"));
    EXPECT_NE(errors[0].message.find("title"), std::string::npos) << errors[0].message;
    EXPECT_EQ(read_file("music_data.json"), original);
    EXPECT_TRUE(backups_in(".").empty());
    // The open already said that the entry lacks keys.
    EXPECT_EQ(shown_text(app->paths.status_label),
              "読み込み完了（確認が必要な項目が 1 件あります：ツール → データの検査）");
}

// A read-only database is refused in Japanese before any backup; one that
// must be written in place (a second name) is saved after a backup whose
// place the status line tells.
TEST_F(FileCommandsTest, ReadOnlyIsRefusedAndInPlaceTellsWhereTheBackupIs) {
    const std::string original = database_text({song(1000, "曲")});
    write_file("music_data.json", original);
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    // Mode 0444 makes the file read-only, and the save refuses before making any backup.
    std::filesystem::permissions("music_data.json", std::filesystem::perms(0444));
    app->cmd_save();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message,
              "保存に失敗しました。\n読み取り専用のファイルには保存できません：music_data.json");
    EXPECT_TRUE(backups_in(".").empty());

    std::filesystem::permissions("music_data.json", std::filesystem::perms(0644));
    // A second name forces the save to write in place.
    std::filesystem::create_hard_link("music_data.json", "second.json");
    app->cmd_save();
    ASSERT_EQ(backups_in(".").size(), 1u);
    EXPECT_EQ(read_file(backups_in(".")[0]), original);
    // When it writes in place, the status line names the backup.
    EXPECT_EQ(shown_text(app->paths.status_label),
              "保存しました（バックアップ：" + backups_in(".")[0] + "）");
    // second.json shares the file's bytes, which shows the new content went into the same file.
    EXPECT_EQ(read_file("second.json"), read_file("music_data.json"));
    EXPECT_EQ(dialogs.of_kind("error").size(), 1u);
}

TEST_F(FileCommandsTest, SettingsKeepTheirOtherMembersInOrder) {
    write_file("a.json", database_text({}));
    write_file("config.json",
               "{\"first\": [1, 2], \"last_json\": \"old.json\", \"then\": {\"x\": \"曲\"}}");
    start();
    dialogs.paths.push_back("a.json");
    app->cmd_open();
    // The other members keep their order, last_json changes where it stands, recent_json goes
    // last, and the whole file is re-indented.
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"first\": [\n    1,\n    2\n  ],\n  \"last_json\": \"a.json\",\n"
                           "  \"then\": {\n    \"x\": \"曲\"\n  },\n  \"recent_json\": [\n    "
                           "\"a.json\"\n  ]\n}"));
}

TEST_F(FileCommandsTest, SettingsWithoutLastJsonGetItAsTheirLastMember) {
    write_file("config.json", "{\"theme\": \"dark\"}");
    start();
    dialogs.paths.push_back("b.json");
    app->cmd_save();
    // The missing last_json goes after the existing members, followed by recent_json.
    EXPECT_EQ(read_file("config.json"),
              native_lines("{\n  \"theme\": \"dark\",\n  \"last_json\": \"b.json\",\n  "
                           "\"recent_json\": [\n    \"b.json\"\n  ]\n}"));
}

TEST_F(FileCommandsTest, SettingsThatCannotBeWrittenAreWarnedAbout) {
    // A directory named config.json cannot be written as a file. The database is still saved, and
    // only a warning is logged.
    std::filesystem::create_directory("config.json");
    start();
    dialogs.paths.push_back("c.json");
    app->cmd_save();
    std::vector<std::string> log = log_messages();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(starts_with(log.back(), "[WARN] config save failed: ")) << log.back();
    EXPECT_TRUE(std::filesystem::exists("c.json"));
}

struct UnreadableSettingsCase {
    std::string config;
    // kept_as is the name the unreadable text is copied to.
    bool earlier_copy;  // a "config.json.unreadable" is there already
    std::string kept_as;
    // Names each case by its config text, marking the ones that already have an earlier copy.
    friend void PrintTo(const UnreadableSettingsCase& c, std::ostream* os) {
        *os << mde::testing::case_label(c.config) << (c.earlier_copy ? " after another" : "");
    }
};

class UnreadableSettingsTest : public AppTest,
                               public ::testing::WithParamInterface<UnreadableSettingsCase> {};

// What the user wrote by hand survives the next save in a copy beside it.
TEST_P(UnreadableSettingsTest, AreKeptBesideBeforeTheyAreReplaced) {
    const UnreadableSettingsCase& c = GetParam();
    write_file("config.json", c.config);
    if (c.earlier_copy) {
        write_file("config.json.unreadable", "earlier");
    }
    start();
    dialogs.paths.push_back("b.json");
    app->cmd_save();
    // The unreadable text is copied byte for byte to kept_as. An earlier copy is never
    // overwritten; the new copy gets the _2 suffix.
    EXPECT_EQ(read_file(c.kept_as), c.config);
    if (c.earlier_copy) {
        EXPECT_EQ(read_file("config.json.unreadable"), "earlier");
    }
    // config.json is then rewritten from the remembered path alone.
    EXPECT_EQ(read_file("config.json"),
              native_lines(
                  "{\n  \"last_json\": \"b.json\",\n  \"recent_json\": [\n    \"b.json\"\n  ]\n}"));
    const std::vector<std::string> log = log_messages();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "[WARN] config.json could not be read; kept as " + c.kept_as),
              log.end());
}

// The first text is not valid JSON; the second is valid JSON but an array, not an object; the
// third repeats the first with an earlier copy already there.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, UnreadableSettingsTest,
    ::testing::Values(UnreadableSettingsCase{"{\"last_json\": \"a.json\", // mine", false,
                                             "config.json.unreadable"},
                      UnreadableSettingsCase{"[\"a.json\"]", false, "config.json.unreadable"},
                      UnreadableSettingsCase{"{\"last_json\": \"a.json\", // mine", true,
                                             "config.json.unreadable_2"}));

// Ctrl+S saves wherever the keyboard focus is.
TEST_F(FileCommandsTest, CtrlSSavesFromAnyFocus) {
    write_file("music_data.json", database_text({song(1000, "曲")}));
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    // A text field is added to the top bar so that the focus can sit in a field that takes typing,
    // and update maps it.
    tk.call({"ttk::entry", app->paths.top_bar + ".field"});
    tk.call({"pack", app->paths.top_bar + ".field"});
    tk.call({"update"});
    const std::vector<std::string> focus_places = {
        app->paths.top_bar + ".field", app->paths.btn_open, app->paths.open_log_btn, "."};
    int saves = 0;
    for (const std::string& widget : focus_places) {
        // -force moves the focus even when the window is not active.
        tk.call({"focus", "-force", widget});
        tk.call({"update"});
        tk.call({"event", "generate", widget, "<Control-s>"});
        tk.process_events();
        ++saves;
        std::vector<std::string> log = log_messages();
        // Each Ctrl+S adds exactly one save, counted by the saved lines in the log.
        EXPECT_EQ(std::count(log.begin(), log.end(), "[INFO] saved: music_data.json"), saves)
            << widget;
    }
    // The key did not type into the field.
    EXPECT_EQ(tk.call({app->paths.top_bar + ".field", "get"}), "");
}

}  // namespace
