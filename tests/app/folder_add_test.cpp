/*
 * Tests adding songs from a folder of BMS charts. The file menu, cmd_add_bms_folder, or a dropped
 * folder opens a folder window. That window reads song folders while the event loop runs, then
 * lists each song with its levels, a proposed id, and warnings. Checked rows are added as one
 * undoable change, with ids counting up from the highest one present. The fixture builds a pack of
 * three song folders, one of which matches the entry already in the database, and snapshots the
 * log so each test sees only its own lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/tkdnd_drop_backend.hpp"
#include "editor/text_form.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::AppTest;
using mde::testing::entry;
using mde::testing::write_file;

// Builds a minimal CRLF chart header; in this data, difficulty 2, 3 and 4 land in the SPN, SPH and
// SPA levels respectively.
std::string chart(const std::string& title, const std::string& artist, int difficulty,
                  const std::string& level) {
    return "#PLAYER 1\r\n#TITLE " + title + "\r\n#GENRE G\r\n#ARTIST " + artist +
           "\r\n#DIFFICULTY " + std::to_string(difficulty) + "\r\n#PLAYLEVEL " + level + "\r\n";
}

class FolderAddTest : public AppTest {
  protected:
    void SetUp() override {
        start();
        // This entry matches the "a old" chart by title and artist, so that row is marked as
        // already present.
        open({entry({{"song_id", json::Value(1000)}, {"title", "Old"}, {"artist", "R"}})});
        // Three song folders in a pack: one the database holds already.
        root = fs::current_path() / "pack";
        fs::create_directories(root / "a old");
        fs::create_directories(root / "b new");
        // The chart sits one level deeper, and its row names "c other/charts", the directory that
        // holds the chart.
        fs::create_directories(root / "c other" / "charts");
        write_file(root / "a old" / "n.bms", chart("Old", "R", 2, "4"));
        write_file(root / "b new" / "n.bms", chart("New [NORMAL]", "R2", 2, "3"));
        write_file(root / "b new" / "h.bme", chart("New [HYPER]", "R2", 3, "8"));
        write_file(root / "b new" / "x.bml", chart("New [ANOTHER]", "R2", 4, "12+"));
        write_file(root / "c other" / "charts" / "a.bms", chart("Other", "R3", 4, "10"));
        // The log before the test, which new_log_lines cuts off.
        log_before = log_messages();
    }

    // Runs the event loop until the folder window shows the songs.
    void wait_for_songs() {
        // The loop also ends if the window closes, and the assertion then fails the test instead
        // of spinning; do_one_event(true) waits for an event.
        while (app->folder_add() != nullptr && !app->folder_add()->ready()) {
            tk.do_one_event(true);
        }
        ASSERT_NE(app->folder_add(), nullptr);
    }

    std::vector<std::string> new_log_lines() {
        std::vector<std::string> lines = log_messages();
        // Assumes the log only grows, so the first log_before.size() lines are the ones that
        // existed before the test.
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(log_before.size()));
        return lines;
    }

    std::string field(std::size_t position, std::string_view key) {
        // at() requires the key; text_form gives the value as the form would show it, for example
        // 1001 as "1001".
        return mde::editor::text_form(app->document().entries()[position].as_object().at(key));
    }

    std::string root_text() const { return mde::path_to_utf8(root); }

    fs::path root;
    std::vector<std::string> log_before;
};

TEST_F(FolderAddTest, ShowsTheSongsFoundThenAddsTheCheckedOnesAsOneChange) {
    // The queued path answers the folder dialog.
    dialogs.paths.push_back(root_text());
    tk.call({app->paths.file_menu, "invoke", "BMSフォルダから曲を追加(B)…"});
    ASSERT_EQ(dialogs.of_kind("folder").size(), 1U);
    EXPECT_EQ(dialogs.of_kind("folder")[0].title, "曲フォルダを選択");
    wait_for_songs();
    mde::FolderAddWindow& window = *app->folder_add();

    const std::string bga = "bga_filename が空です";
    using Cells = std::vector<std::string>;
    // Row 0 starts unchecked and has no id because the database already holds it; the last column
    // joins its warnings with " / ".
    EXPECT_EQ(window.row_cells(0), (Cells{"\u2610", "a old", "Old", "R", "G", "", "4", "", "", "",
                                          "", "", "", "", "", "", "既にあります / " + bga}));
    // Row 1 is checked and gets 1001, one above the existing 1000; its SPA level 12+ is not an
    // integer, so that cell stays blank and a warning explains why.
    EXPECT_EQ(
        window.row_cells(1),
        (Cells{"\u2611", "b new", "New", "R2", "G", "", "3", "8", "", "", "", "", "", "", "",
               "1001", "x.bml: SPA の #PLAYLEVEL 12+ は 0〜99 の整数ではありません / " + bga}));
    EXPECT_EQ(window.row_cells(2)[1], mde::path_to_utf8(fs::path("c other") / "charts"));
    EXPECT_EQ(window.row_cells(2)[15], "1002");
    // The button's count follows the checked rows: two.
    EXPECT_EQ(tk.call({window.add_button(), "cget", "-text"}), "2曲を追加");

    // Checking the song already there gives it the first id; unchecking the
    // last leaves two all the same.
    window.toggle(0);
    window.toggle(2);
    // Ids follow row order among the checked rows, so row 0 takes 1001 and pushes row 1 to 1002.
    EXPECT_EQ(window.row_cells(0)[15], "1001");
    EXPECT_EQ(window.row_cells(1)[15], "1002");
    EXPECT_EQ(window.row_cells(2)[0], "\u2610");
    EXPECT_EQ(window.row_cells(2)[15], "");
    window.toggle(0);
    window.toggle(2);
    // Toggling rows writes nothing to the log and leaves the document untouched.
    EXPECT_EQ(new_log_lines(), std::vector<std::string>{});
    EXPECT_EQ(app->document().entries().size(), 1U);

    tk.call({window.add_button(), "invoke"});
    ASSERT_EQ(app->document().entries().size(), 3U);
    EXPECT_EQ(field(1, "song_id"), "1001");
    EXPECT_EQ(field(1, "title"), "New");
    // The title loses its "[NORMAL]" suffix, and title_ascii is filled from it.
    EXPECT_EQ(field(1, "title_ascii"), "New");
    EXPECT_EQ(field(1, "artist"), "R2");
    EXPECT_EQ(field(1, "SPN_level"), "3");
    EXPECT_EQ(field(1, "SPH_level"), "8");
    // The rejected 12+ becomes 0 in the added entry.
    EXPECT_EQ(field(1, "SPA_level"), "0");
    EXPECT_EQ(field(2, "song_id"), "1002");
    EXPECT_EQ(field(2, "SPA_level"), "10");
    EXPECT_EQ(app->status_var.get(), "2曲を追加しました");
    // The selection and the form move to the first added song.
    EXPECT_EQ(app->selected_position(), std::optional<std::size_t>(1));
    EXPECT_EQ(app->form_view().var("title").get(), "New");
    const std::string b_new = mde::path_to_utf8(root / "b new");
    const std::string c_other = mde::path_to_utf8(root / "c other" / "charts");
    EXPECT_EQ(
        new_log_lines(),
        (std::vector<std::string>{
            "[INFO] added 2 songs from folder: " + root_text(),
            "[WARN] " + b_new + ": x.bml: SPA の #PLAYLEVEL 12+ は 0〜99 の整数ではありません",
            "[WARN] " + b_new + ": " + bga, "[WARN] " + c_other + ": " + bga,
            "[STATUS] 2曲を追加しました"}));
    tk.process_events();
    // The window is gone once the queued events run after the add.
    EXPECT_EQ(app->folder_add(), nullptr);
    EXPECT_EQ(tk.call({"winfo", "exists", ".folder_add"}), "0");

    app->cmd_undo();
    EXPECT_EQ(app->document().entries().size(), 1U);
    // One undo removes both songs, because the add is a single step.
    EXPECT_EQ(app->status_var.get(), "元に戻しました：フォルダから追加（2曲）");
    app->cmd_redo();
    EXPECT_EQ(app->document().entries().size(), 3U);
    EXPECT_EQ(app->selected_position(), std::optional<std::size_t>(1));
}

TEST_F(FolderAddTest, CancelAndACancelledDialogChangeNothing) {
    // No folder path is queued, so the dialog returns nothing and no window opens.
    app->cmd_add_bms_folder();
    EXPECT_EQ(app->folder_add(), nullptr);

    dialogs.paths.push_back(root_text());
    app->cmd_add_bms_folder();
    wait_for_songs();
    tk.call({app->folder_add()->cancel_button(), "invoke"});
    tk.process_events();
    EXPECT_EQ(app->folder_add(), nullptr);
    EXPECT_EQ(app->document().entries().size(), 1U);
    // Cancelling leaves no undo step behind.
    EXPECT_FALSE(app->document().can_undo());
    EXPECT_EQ(new_log_lines(), std::vector<std::string>{});
}

// A folder dropped on either target reads its songs; a drop with a chart in
// it stays a chart import.
TEST_F(FolderAddTest, AFolderDroppedOnEitherTargetReadsItsSongs) {
    // The folder is passed in Tcl list form, as a drop delivers it.
    const std::string folder = tk.call({"list", root_text()});
    // song.bme lies in the working directory, outside the pack.
    write_file("song.bme", chart("Dropped", "D", 2, "1"));
    app->_bms_handle_drop(mde::tkdnd_dropped_paths(folder));
    wait_for_songs();
    EXPECT_EQ(app->folder_add()->folder(), root_text());
    tk.call({app->folder_add()->cancel_button(), "invoke"});
    tk.process_events();

    // missing.txt is passed over and the folder is still read, giving all three songs.
    app->on_drop_files(mde::tkdnd_dropped_paths(tk.call({"list", "missing.txt", root_text()})));
    wait_for_songs();
    EXPECT_EQ(app->folder_add()->songs().size(), 3U);
    tk.call({app->folder_add()->cancel_button(), "invoke"});
    tk.process_events();

    // The hint label takes no .bme, yet a .bme passes a chart rule: nothing.
    app->on_drop_files(mde::tkdnd_dropped_paths(tk.call({"list", "song.bme", root_text()})));
    EXPECT_EQ(app->folder_add(), nullptr);
    // On the other target, a drop holding a chart is imported as a chart, so the form shows the
    // chart's title and no folder window opens.
    app->_bms_handle_drop(mde::tkdnd_dropped_paths(tk.call({"list", root_text(), "song.bme"})));
    EXPECT_EQ(app->folder_add(), nullptr);
    EXPECT_EQ(app->form_view().var("title").get(), "Dropped");
}

}  // namespace
