/*
 * Checks the folder-add window while it reads a folder of 20 charts: its progress label moves off
 * the starting count as events run. Pressing its cancel button calls the close callback once, and
 * no later event changes the label or makes the window ready.
 */
#include "app/folder_add_window.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tk/interp.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::write_file;

// A folder of many songs is read a chart per step: the window shows the count
// read meanwhile, and キャンセル stops the reading.
TEST(FolderAddWindow, ShowsTheCountReadAndCancelStopsTheReading) {
    mde::testing::ScopedWorkDir work_dir;
    for (int song = 0; song < 20; ++song) {
        const fs::path folder = fs::path("pack") / ("song" + std::to_string(song));
        fs::create_directories(folder);
        // Each of the 20 song folders holds one chart with a title and a difficulty.
        write_file(folder / "n.bms", "#TITLE T\r\n#DIFFICULTY 2\r\n");
    }
    tk::Interp tk;
    const json::Array entries;
    int closed = 0;
    // The add callback fails the test if it is ever called, because the reading is cancelled
    // before it ends; the close callback only counts calls, and the last argument is a zero
    // duration.
    mde::FolderAddWindow window(
        tk, ".folder_add", "pack", entries, [] { FAIL() << "nothing was added"; },
        [&] { ++closed; }, std::chrono::steady_clock::duration::zero());
    EXPECT_EQ(tk.call({window.progress_label(), "cget", "-text"}), "0譜面を読みました");
    // Events run one at a time until the label changes, with a cap of 200, so a window that never
    // reads fails the checks below instead of hanging.
    for (int event = 0;
         event < 200 && tk.call({window.progress_label(), "cget", "-text"}) == "0譜面を読みました";
         ++event) {
        tk.do_one_event(true);
    }
    const std::string shown = tk.call({window.progress_label(), "cget", "-text"});
    EXPECT_NE(shown, "0譜面を読みました");
    EXPECT_TRUE(shown.ends_with("譜面を読みました")) << shown;
    EXPECT_FALSE(window.ready());

    tk.call({window.cancel_button(), "invoke"});
    EXPECT_EQ(closed, 1);
    const std::string after_cancel = tk.call({window.progress_label(), "cget", "-text"});
    // The interpreter sleeps 20 ms and then runs whatever became due meanwhile; an unchanged label
    // shows that no reading step ran after the cancel.
    tk.call({"after", "20"});
    tk.process_events();
    EXPECT_EQ(tk.call({window.progress_label(), "cget", "-text"}), after_cancel);
    EXPECT_FALSE(window.ready());
}

}  // namespace
