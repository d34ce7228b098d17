// Charts dropped on the window's two drop targets the way a file manager
// drops them: XDND messages through the X server, so tkdnd's own way from
// those messages to the editor's handlers runs too.
#include <gtest/gtest.h>
#include <tcl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/tkdnd.hpp"
#include "support/xdnd_source.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::AppTest;
using mde::testing::write_file;
using mde::testing::XdndSource;

const std::string kChart = "#TITLE Drop Song\r\n#GENRE Drop Genre\r\n#ARTIST Drop Artist\r\n";

class BmsDropTest : public AppTest {
  protected:
    void SetUp() override {
        try {
            mde::require_tkdnd(tk);
        } catch (const tk::Error& e) {
            GTEST_SKIP() << "tkdnd cannot be loaded, so nothing takes drops: " << e.what();
        }
        start();
    }

    std::vector<std::string> fields() {
        return {app->form_view().var("title").get(), app->form_view().var("title_ascii").get(),
                app->form_view().var("genre").get(), app->form_view().var("artist").get()};
    }

    int number(const char* option, const std::string& widget) {
        return std::stoi(tk.call({"winfo", option, widget}));
    }

    // Drops the files on the middle of `widget` and runs the window until the
    // drag has ended. Other tests may show their windows on the same screen
    // and cover this one; the drag then starts anew with this window raised.
    void drop(const std::vector<std::string>& paths, const std::string& widget) {
        const unsigned long window = std::stoul(tk.call({"winfo", "id", widget}), nullptr, 16);
        for (int attempt = 0; attempt < 5; ++attempt) {
            tk.call({"raise", "."});
            tk.call({"update"});
            const int x = number("rootx", widget) + number("width", widget) / 2;
            const int y = number("rooty", widget) + number("height", widget) / 2;
            XdndSource source(paths, x, y, window);
            run(source);
            if (!source.covered()) {
                ASSERT_TRUE(source.finished()) << source.failure();
                // Anything but a copy would tell a file manager to remove the file.
                EXPECT_EQ(source.action(), "XdndActionCopy");
                return;
            }
        }
        FAIL() << "other windows kept covering this one";
    }

    // Runs both sides of one drag until it ends, for at most a few seconds.
    void run(XdndSource& source) {
        // tkdnd asks for the dropped files from within an event loop of its
        // own, where this loop does not turn; the source answers from there.
        Tcl_CreateFileHandler(
            source.connection_fd(), TCL_READABLE,
            [](ClientData data, int) { static_cast<XdndSource*>(data)->step(); }, &source);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool ended = false;
        while (!(ended = source.step()) && std::chrono::steady_clock::now() < deadline) {
            if (!tk.do_one_event(false)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        Tcl_DeleteFileHandler(source.connection_fd());
        EXPECT_TRUE(ended) << "the drag did not end within 5 s";
    }
};

// tkdnd gives a drop to the window one level below the toplevel it is sent
// to, never to a widget inside it, and decodes a path's percent-encoded UTF-8
// one character per byte: the editor routes the drop by its point and mends
// the path, which these drops of real XDND through the X server check.
TEST_F(BmsDropTest, HintLabelImportsTheFirstExistingChartPastOtherFiles) {
    fs::create_directory("譜面 charts");
    write_file("譜面 charts/my chart.bms", kChart);
    write_file("notes.txt", "not a chart");

    ASSERT_NO_FATAL_FAILURE(
        drop({fs::absolute("notes.txt").string(), fs::absolute("missing.bms").string(),
              fs::absolute("譜面 charts/my chart.bms").string()},
             app->paths.dnd_label));

    EXPECT_EQ(fields(),
              (std::vector<std::string>{"Drop Song", "Drop Song", "Drop Genre", "Drop Artist"}));
    EXPECT_EQ(app->status_var.get(), "BMSからタイトル/ジャンル/アーティストを取り込みました");
}

TEST_F(BmsDropTest, ImportAreaTakesAChartWithAnUpperCaseExtension) {
    write_file("LOUD.BME", kChart);

    ASSERT_NO_FATAL_FAILURE(drop({fs::absolute("LOUD.BME").string()}, app->paths.frame_bms_drop));

    EXPECT_EQ(fields(),
              (std::vector<std::string>{"Drop Song", "Drop Song", "Drop Genre", "Drop Artist"}));
    EXPECT_EQ(app->status_var.get(), "BMS情報を読み込みました：LOUD.BME");
}

}  // namespace
