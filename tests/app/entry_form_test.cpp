/*
 * Drives the editor's entry form through the AppTest fixture. Fields are filled through the form
 * view's variables or typed into the Tk widgets. Then cmd_new, cmd_save_one or cmd_delete runs.
 * The tests read back the document's entries, the listbox rows, the selection, the status line,
 * the next-id label and the dialogs the fake recorded. Most tests call start() and open() before
 * anything else, because the commands act on the selection that opening and click() leave. The
 * last test takes the example database through cmd_open and cmd_save and compares the written
 * bytes with the original.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "json/reader.hpp"
#include "support/tk/hostile_texts.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::entry;
using mde::testing::native_lines;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;
using namespace std::string_literals;

// Adds helpers on top of AppTest that select a row the way a click would and that read the form,
// the document's titles and the next-id label.
class EntryFormTest : public AppTest {
  protected:
    // Selects the row of the entry at `position`, as a click does.
    void click(std::size_t position) {
        // The index is a listbox row, so `position` counts the rows shown rather than the entries.
        // process_events then runs whatever the selection change queued, before the caller reads
        // the form.
        tk.call({app->paths.listbox, "selection", "set", tk::List{std::to_string(position)}});
        tk.process_events();
    }

    // Takes the titles in document order, not list order, with "-" for an entry without a title
    // key. This lets a check see additions and deletions that the search or the sort hides.
    std::vector<std::string> titles() {
        std::vector<std::string> result;
        for (const json::Value& e : app->document().entries()) {
            const json::Value* title = e.as_object().find("title");
            result.push_back(title != nullptr ? std::string(title->as_string()) : "-");
        }
        return result;
    }

    // Tests that store a song_id that is no whole number pick this sort before opening, so listing
    // the rows does not depend on reading the ids.
    void pick_title_sort() { pick_sort("title_昇順"); }

    // Reads the label's text from Tk itself, so the check covers what the window shows.
    std::string next_id_text() { return tk.call({app->paths.next_id_label, "cget", "-text"}); }

    // Snapshots every field's text in FORM_FIELDS order; comparing two snapshots proves that a
    // refused command left the form untouched.
    std::vector<std::string> form_texts() {
        std::vector<std::string> texts;
        for (const mde::editor::FormField& field : mde::editor::FORM_FIELDS) {
            texts.push_back(app->form_view().var(field.key).get());
        }
        return texts;
    }
};

// Where the controls stand is checked by the layout tests; here, what they say.
TEST_F(EntryFormTest, FieldsHaveTheirLabelsAndTheBarItsButtons) {
    // build only makes the window, so the drop label is read before run_startup, the step that may
    // enable drops.
    build();
    // Drops, where the machine has them, are enabled by the start-up step.
    EXPECT_EQ(tk.call({app->paths.dnd_label, "cget", "-text"}),
              ".bms をドラッグ＆ドロップ（有効化されていません）");
    run_startup();
    // Lets geometry management place the widgets, so the winfo queries below report real positions
    // and sizes.
    tk.call({"update", "idletasks"});
    // From the top: the ten song fields, a line, the ten levels; each label,
    // which reads as its key, stands left of its field on the same line.
    const std::vector<std::string> from_top{
        "song_id",   "title",        "title_ascii", "genre",        "artist",
        "font_idx",  "game_version", "volume",      "bga_filename", "bga_delay",
        "SPB_level", "SPN_level",    "SPH_level",   "SPA_level",    "SPL_level",
        "DPB_level", "DPN_level",    "DPH_level",   "DPA_level",    "DPL_level"};
    // Each winfo answer is text; stoi turns it into pixels that can be compared.
    const auto number = [&](const char* what, const std::string& widget) {
        return std::stoi(tk.call({"winfo", what, widget}));
    };
    // Starts below any real y, so the first field, at y 0 or more, passes the strictly increasing
    // check.
    int above = -1;
    for (const std::string& key : from_top) {
        const std::string field = app->paths.field_of(key);
        const std::string label = app->paths.label_of(key);
        EXPECT_EQ(tk.call({label, "cget", "-text"}), key);
        // Each field lies strictly below the previous one, which proves the from_top order.
        EXPECT_GT(number("y", field), above) << key;
        // The label's right edge x+width is less than the field's x+1, which means it is at or
        // left of the field's left edge.
        EXPECT_LT(number("x", label) + number("width", label), number("x", field) + 1) << key;
        // The label's top is above the field's bottom, so the two overlap vertically and share a
        // line.
        EXPECT_LT(number("y", label), number("y", field) + number("height", field)) << key;
        above = number("y", field);
        // The separator must lie below bga_delay. Raising `above` to the separator's y then makes
        // SPB_level prove that it lies below the separator too.
        if (key == "bga_delay") {
            EXPECT_GT(number("y", app->paths.separator), above);
            above = number("y", app->paths.separator);
        }
        // What is typed is what the form holds.
        tk.call({field, "delete", "0", "end"});
        // Typing through the entry widget's own commands, rather than setting the variable, checks
        // that each widget is tied to the form variable of the same key.
        tk.call({field, "insert", "0", "7"});
        EXPECT_EQ(app->form_view().var(key).get(), "7") << key;
    }
    // Texts get wide fields, numbers narrow ones.
    EXPECT_GT(number("width", app->paths.e_title), 3 * number("width", app->paths.e_song_id));
    EXPECT_GT(number("width", app->paths.e_song_id),
              number("width", app->paths.field_of("SPB_level")));
    EXPECT_EQ(app->form_view().level_entries().size(), 10u);
    EXPECT_EQ(app->form_view().level_entries().front().first, "SPB_level");
    EXPECT_EQ(tk.call({app->paths.btn_new, "cget", "-text"}), "新規楽曲追加");
    EXPECT_EQ(tk.call({app->paths.btn_save_one, "cget", "-text"}), "変更を一時保存");
    EXPECT_EQ(tk.call({app->paths.btn_delete, "cget", "-text"}), "曲データの削除");
    EXPECT_EQ(tk.call({app->paths.btn_sort_id, "cget", "-text"}), "song_idで並び替え");
    EXPECT_EQ(tk.call({app->paths.btn_save_json, "cget", "-text"}), "JSONを保存");
    EXPECT_EQ(tk.call({app->paths.frame_bms_drop, "cget", "-width"}), "40");
    EXPECT_EQ(tk.call({app->paths.frame_bms_drop, "cget", "-height"}), "4");
    // With no database open there is no id to count from, so the label shows a dash.
    EXPECT_EQ(next_id_text(), "次の空き song_id: -");
}

TEST_F(EntryFormTest, UpdateKeepsThePositionAndForeignKeys) {
    start();
    // The stored entry carries keys the form has no field for, among them zz_foreign appended
    // last, and it lacks volume. The save must merge into it rather than replace it.
    json::Object stored = song(5, "old").as_object();
    stored.set("texture_title", json::Value(3));
    stored.set("SPB_ident", json::Value(7));
    stored.append("zz_foreign", json::Value("kept"));
    stored.erase("volume");
    open({song(1, "first"), json::Value(stored), song(9, "last")});
    click(1);
    // A missing volume shows as 100 in the form, so the save writes a volume the entry did not
    // have.
    EXPECT_EQ(app->form_view().var("volume").get(), "100");
    // fill_required puts the same text in every required field; the spaces around it survive the
    // save, as the titles check shows.
    fill_required(" new title ");
    // Full-width digits are taken as the whole number 15.
    app->form_view().var("song_id").set("１５");
    app->cmd_save_one();

    EXPECT_EQ(app->status_var.get(), "1曲を更新しました");
    EXPECT_EQ(titles(), (std::vector<std::string>{"first", " new title ", "last"}));
    const json::Object& saved = app->document().entries()[1].as_object();
    EXPECT_EQ(saved.at("song_id"), json::Value(15));
    EXPECT_EQ(saved.at("texture_title"), json::Value(3));  // kept: the form has no field for it
    EXPECT_EQ(saved.at("SPB_ident"), json::Value(7));
    EXPECT_EQ(saved.at("zz_foreign"), json::Value("kept"));
    EXPECT_EQ(saved[saved.size() - 1].key(), "volume");  // a known key it lacked goes behind
    // The updated entry keeps its place and stays selected.
    EXPECT_EQ(app->selected_position(), 1u);
    // The ids are now 1, 15 and 9; the largest is 15, so the next free id is 16.
    EXPECT_EQ(next_id_text(), "次の空き song_id: 16");
}

TEST_F(EntryFormTest, NewProposesTheNextIdAndASaveAddsAndSelectsIt) {
    start();
    app->cmd_new();  // before any database: 1000
    // With no database, New proposes 1000 and fills volume with 100.
    EXPECT_EQ(app->form_view().var("song_id").get(), "1000");
    EXPECT_EQ(app->form_view().var("volume").get(), "100");
    EXPECT_EQ(app->status_var.get(), "新規作成モード（必要項目を入力して『変更を保存』）");
    app->cmd_save_one();  // at once: the required fields are empty
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("error")[0].message,
              "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：title, "
              "artist, genre, bga_filename");
    fill_required("曲");
    // This save adds the entry and selects its row, position 0 of a single row; the next id moves
    // on from 1000 to 1001.
    app->cmd_save_one();
    EXPECT_EQ(app->status_var.get(), "1曲を追加しました");
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000  曲"}));
    EXPECT_EQ(app->selected_position(), 0u);
    EXPECT_EQ(next_id_text(), "次の空き song_id: 1001");
    // Selected, so the next save updates it instead of adding another.
    app->form_view().var("title").set("曲2");
    app->cmd_save_one();
    EXPECT_EQ(titles(), (std::vector<std::string>{"曲2"}));
}

TEST_F(EntryFormTest, DuplicateIdsAreRefusedAndOnlyTheEarlierMayKeepIt) {
    start();
    // Rows 0 and 1 both hold id 7, so only row 0, the earlier one, may save under it.
    open({song(7, "earlier"), song(7, "later"), entry({{"title", "no id"}})});
    const struct {
        std::optional<std::size_t> selected;  // nothing: New
        std::string id;
        std::string refusal;  // "" when the save goes through
    } cases[] = {
        {std::nullopt, "7", "song_id 7 は既に存在します。"},
        {std::nullopt, "-1", "song_id -1 は既に存在します。"},
        {std::nullopt, "７", "song_id 7 は既に存在します。"},
        {1, "7", "song_id 7 は既に存在します。"},
        {0, "7", ""},
    };
    // The full-width ７ is refused in the same words as 7, so ids are compared after conversion.
    // Row 1, the later 7, is refused, while row 0 saves.
    for (const auto& c : cases) {
        // Clearing the record makes of_kind count only this case's dialogs.
        dialogs.asked.clear();
        // The texts of a refused save are dropped.
        dialogs.yes_no_cancel_answers = {mde::Answer::No};
        if (c.selected) {
            click(*c.selected);
        } else {
            app->cmd_new();
        }
        dialogs.yes_no_cancel_answers.clear();
        fill_required("x");
        app->form_view().var("song_id").set(c.id);
        // Snapshots of entries, form, status and log prove that a refusal changes none of them.
        const auto entries_before = app->document().entries();
        const auto form_before = form_texts();
        const std::string status_before = app->status_var.get();
        const auto log_before = log_messages();
        app->cmd_save_one();
        // The accepted case, row 0 keeping 7, only checks that no error was shown.
        if (c.refusal.empty()) {
            EXPECT_TRUE(dialogs.of_kind("error").empty());
            continue;
        }
        ASSERT_EQ(dialogs.of_kind("error").size(), 1u) << c.id;
        EXPECT_EQ(dialogs.of_kind("error")[0].title, "エラー");
        EXPECT_EQ(dialogs.of_kind("error")[0].message, c.refusal);
        EXPECT_EQ(app->document().entries(), entries_before);
        EXPECT_EQ(form_texts(), form_before);
        EXPECT_EQ(app->status_var.get(), status_before);
        EXPECT_EQ(log_messages(), log_before);
        // The selection stays where the case put it: the clicked row, or none after New.
        EXPECT_EQ(app->selected_position(), c.selected);
    }
}

TEST_F(EntryFormTest, SaveHiddenBySearchSelectsTheFirstVisibleRow) {
    start();
    open({song(1, "apple"), song(2, "banana")});
    // With the search set to apple, the entry added next is not among the rows.
    app->search_var.set("apple");
    app->cmd_new();
    fill_required("cherry");
    app->cmd_save_one();
    // The new entry is appended to the document even though the list hides it.
    EXPECT_EQ(titles(), (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1  apple"}));
    // Since the saved row is hidden, the first visible row, apple, is selected and loaded into the
    // form.
    EXPECT_EQ(app->selected_position(), 0u);
    EXPECT_EQ(app->form_view().var("title").get(), "apple");
    // The ids are 1, 2 and the proposed 3, so the next free id is 4.
    EXPECT_EQ(next_id_text(), "次の空き song_id: 4");
}

TEST_F(EntryFormTest, FieldTextsWithTclSyntaxAreStoredAsTyped) {
    start();
    open({song(1, "x")});
    // Each text is saved in turn over row 0, and the stored strings must equal what was set, byte
    // for byte.
    for (std::string text : mde::testing::hostile_texts()) {
        // The std::string literal keeps the trailing NUL, so a zero byte at the end of a field
        // text is covered too.
        text += " 🎵 \0"s;  // and never empty, which a save refuses
        fill_required(text);
        app->form_view().var("artist").set(text + "a");
        app->cmd_save_one();
        EXPECT_EQ(app->document().entries()[0].as_object().at("title").as_string(), text);
        EXPECT_EQ(app->document().entries()[0].as_object().at("artist").as_string(), text + "a");
    }
    // No file named pwned may appear in the working directory while the texts are handled.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(EntryFormTest, DeleteAsksAndRemovesTheSelectedEntry) {
    start();
    open({song(1, "one"), entry({{"song_id", 20}}), song(3, "three")});
    app->cmd_delete();  // the first row is selected after the open
    ASSERT_EQ(dialogs.of_kind("yes_no").size(), 1u);
    EXPECT_EQ(dialogs.of_kind("yes_no")[0].title, "確認");
    // The question names the entry's id and title.
    EXPECT_EQ(dialogs.of_kind("yes_no")[0].message, "songID（1）のデータを削除しますか？\n『one』");
    EXPECT_EQ(app->document().entries().size(), 3u);  // declined

    click(1);
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    // An entry without a title shows empty quotes.
    EXPECT_EQ(dialogs.of_kind("yes_no")[1].message, "songID（20）のデータを削除しますか？\n『』");
    EXPECT_EQ(titles(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(app->status_var.get(), "1曲を削除しました");
    EXPECT_EQ(next_id_text(), "次の空き song_id: 4");  // the largest id went
    EXPECT_EQ(app->selected_position(), 1u);           // the row that took the deleted one's place

    // The last visible row: the list empties, the form keeps the entry.
    app->search_var.set("three");
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(app->selected_position().has_value());
    EXPECT_EQ(app->form_view().var("title").get(), "three");
    app->cmd_delete();  // nothing selected: nothing asked
    // Three questions in all: one declined and two accepted; the final delete with nothing
    // selected asked none.
    EXPECT_EQ(dialogs.of_kind("yes_no").size(), 3u);
}

TEST_F(EntryFormTest, AnUnreadableStoredIdFailsCleanly) {
    start();
    pick_title_sort();
    // The second entry's song_id, abc, is no whole number.
    open({song(1, "one"), entry({{"song_id", "abc"}, {"title", "bad"}})});
    EXPECT_EQ(next_id_text(), "次の空き song_id: -");
    // Without readable ids the next free id is unknown, so the label shows a dash and the warning
    // names data[1].song_id.
    EXPECT_EQ(log_messages().back().rfind("[WARN] next free song_id unknown: data[1].song_id: ", 0),
              0u);

    const auto form_before = form_texts();
    // New needs the next id, so it shows an error quoting the bad value and leaves the form and
    // the selection as they were.
    app->cmd_new();
    ASSERT_EQ(dialogs.of_kind("error").size(), 1u);
    EXPECT_NE(dialogs.of_kind("error")[0].message.find("data[1].song_id: 'abc'"),
              std::string::npos);
    EXPECT_EQ(form_texts(), form_before);
    EXPECT_TRUE(app->selected_position().has_value());

    click(0);
    fill_required("one");
    // Saving an existing entry also reads every id, so it fails too and the entries stay as they
    // were.
    app->cmd_save_one();
    ASSERT_EQ(dialogs.of_kind("error").size(), 2u);
    EXPECT_NE(dialogs.of_kind("error")[1].message.find("data[1].song_id"), std::string::npos);
    EXPECT_EQ(titles(), (std::vector<std::string>{"one", "bad"}));
}

TEST_F(EntryFormTest, DeleteWhoseRebuildFailsEmptiesTheList) {
    start();
    // A stored id that is no whole number, listed by title; the pick of the
    // id order then fails quietly and keeps the rows.
    pick_title_sort();
    open({song(1, "one"), entry({{"song_id", json::Value("abc")}, {"title", json::Value("two")}})});
    pick_sort("song_id_昇順");
    dialogs.yes_no_answers.push_back(true);
    // Deletes row 0, selected after the open. The list rebuild under the id sort then fails on
    // abc, so the rows and filtered indices empty and the status appends the reason to the count.
    app->cmd_delete();
    EXPECT_EQ(titles(), (std::vector<std::string>{"two"}));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(app->filtered_indices().empty());
    EXPECT_EQ(app->status_var.get().rfind("1曲を削除しました（一覧を表示できません：", 0), 0u);
}

// Builds the path of the example database under the source tree, as UTF-8 text.
std::string example_path() {
    return mde::path_to_utf8(std::filesystem::path(MDE_SOURCE_DIR) / "examples" /
                             "music_data.json");
}

// The entries of a database file in the fixed layout, each as its lines.
std::vector<std::string> entry_blocks(const std::string& text) {
    // Each block runs from the newline before an entry's opening brace at eight spaces to the
    // newline before its closing brace at the same indent. Braces at other indents are not
    // matched.
    std::vector<std::string> blocks;
    std::size_t at = 0;
    while ((at = text.find("\n        {", at)) != std::string::npos) {
        const std::size_t end = text.find("\n        }", at);
        blocks.push_back(text.substr(at, end - at));
        // The next search starts at the closing brace. If none is found, the block runs to the end
        // of the text and the next find returns npos, which ends the loop.
        at = end;
    }
    return blocks;
}

TEST_F(EntryFormTest, EditsReachTheFileAndTheRestStaysByteForByte) {
    // The example is copied into the working directory so the saves touch only the copy.
    const std::string original = read_file(example_path());
    write_file("music_data.json", original);
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    const std::size_t count = app->document().entries().size();

    // Edits entry 1's title, appends a new entry, then deletes entry 2.
    click(1);
    app->form_view().var("title").set("新しい題");
    app->cmd_save_one();
    app->cmd_new();
    fill_required("追加曲");
    app->cmd_save_one();
    click(2);
    dialogs.yes_no_answers.push_back(true);
    app->cmd_delete();
    // Ctrl+S with the focus on the search entry saves, and cmd_save then saves again over the file
    // just written.
    tk.call({"event", "generate", app->paths.search_entry, "<Control-s>"});
    app->cmd_save();
    ASSERT_TRUE(dialogs.of_kind("error").empty());

    const std::string saved = read_file("music_data.json");
    const json::Value database = json::parse(saved);
    const json::Array& data = database.as_object().at("data").as_array();
    // One entry added and one deleted leave the count unchanged.
    ASSERT_EQ(data.size(), count);
    EXPECT_EQ(data[1].as_object().at("title"), json::Value("新しい題"));
    // A key without a field keeps what the file held.
    EXPECT_EQ(
        data[1].as_object().at("texture_title"),
        json::parse(original).as_object().at("data").as_array()[1].as_object().at("texture_title"));
    EXPECT_EQ(data[2].as_object().at("song_id"), json::Value(1003));  // 1002 is gone
    EXPECT_EQ(data.back().as_object().at("title"), json::Value("追加曲"));
    EXPECT_EQ(data.back().as_object().at("song_id"), json::Value(1000 + static_cast<int>(count)));

    // The example is kept with LF line ends; the editor writes the platform's own.
    const std::vector<std::string> before = entry_blocks(native_lines(original));
    const std::vector<std::string> after = entry_blocks(saved);
    ASSERT_EQ(after.size(), before.size());
    // Block 0 is untouched and block 1 was edited. The old block 2 is gone, so from i = 2 each
    // after[i] matches before[i+1]. The last block, the added entry, is left out of the loop.
    EXPECT_EQ(after[0], before[0]);
    for (std::size_t i = 2; i + 1 < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i + 1]) << i;
    }
}

}  // namespace
