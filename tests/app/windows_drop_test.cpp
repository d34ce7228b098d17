// Files dropped on the window the Windows way: a WM_DROPFILES message posted
// to the main window, as Explorer posts it (and wine, for a drop that comes
// through the X server), with the paths in a DROPFILES block and the drop's
// point, and then the event loop run.
#ifdef _WIN32

#include "support/windows_api.hpp"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "support/paths.hpp"

namespace {

namespace fs = std::filesystem;
using mde::testing::AppTest;
using mde::testing::write_file;

const std::string kChart = "#TITLE Drop Song\r\n#GENRE Drop Genre\r\n#ARTIST Drop Artist\r\n";
const std::vector<std::string> kOldFields{"old title", "old ascii", "old genre", "old artist"};
const std::vector<std::string> kChartFields{"Drop Song", "Drop Song", "Drop Genre", "Drop Artist"};

// A drop's memory as Windows hands it over: a DROPFILES header, then the
// paths in UTF-16, each ended by a NUL, and one NUL more.
HGLOBAL drop_files(const std::vector<std::wstring>& paths, POINT client_point) {
    std::wstring names;
    for (const std::wstring& path : paths) {
        names += path;
        names += L'\0';
    }
    names += L'\0';
    const std::size_t bytes = names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = client_point;
    header->fNC = FALSE;
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), bytes);
    GlobalUnlock(memory);
    return memory;
}

class WindowsDropTest : public AppTest {
  protected:
    void SetUp() override {
        start();
        tk.process_events();
    }

    // The form's four fields that an import fills, and the status line, as
    // before any drop.
    void reset() {
        app->form_view().var("title").set("old title");
        app->form_view().var("title_ascii").set("old ascii");
        app->form_view().var("genre").set("old genre");
        app->form_view().var("artist").set("old artist");
        app->status_var.set("no status");
    }

    std::vector<std::string> fields() {
        return {app->form_view().var("title").get(), app->form_view().var("title_ascii").get(),
                app->form_view().var("genre").get(), app->form_view().var("artist").get()};
    }

    int number(const char* option, const std::string& widget) {
        return std::stoi(tk.call({"winfo", option, widget}));
    }

    // Posts a drop of the files (relative to the working directory) on the
    // middle of `widget` to the main window, and runs the event loop.
    void drop(const std::vector<std::string>& names, const std::string& widget) {
        std::vector<std::wstring> paths;
        for (const std::string& name : names) {
            paths.push_back(fs::absolute(mde::path_from_utf8(name)).wstring());
        }
        const POINT point{
            number("rootx", widget) - number("rootx", ".") + number("width", widget) / 2,
            number("rooty", widget) - number("rooty", ".") + number("height", widget) / 2};
        const auto window = reinterpret_cast<HWND>(
            static_cast<std::uintptr_t>(std::stoull(tk.call({"winfo", "id", "."}), nullptr, 16)));
        HGLOBAL memory = drop_files(paths, point);
        ASSERT_TRUE(PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0));
        tk.process_events();
    }
};

TEST_F(WindowsDropTest, StartsWithDropsOnAndWithoutAWordOfTkdnd) {
    EXPECT_TRUE(app->dnd_enabled());
    EXPECT_EQ(tk.call({app->paths.dnd_label, "cget", "-text"}),
              ".bms をドラッグ＆ドロップ（有効）");
    EXPECT_EQ(all_log_messages(),
              (std::vector<std::string>{mde::testing::kDropsEnabledLine, "[INFO] App started"}));
}

struct DropCase {
    const char* where;
    std::string (*widget)(const mde::App& app);
    std::vector<std::string> files;
    std::vector<std::string> fields;
    std::string status;
};

// The hint label takes the first existing .bms, the drop area the first
// chart's name, anywhere else nothing is taken.
TEST_F(WindowsDropTest, ADropGoesToTheControlUnderItsPoint) {
    const std::string chart = "曲 フォルダ/譜面 one.bms";
    const std::vector<DropCase> cases{
        {"the hint label",
         [](const mde::App& a) { return a.paths.dnd_label; },
         {"notes.txt", "missing.bms", chart},
         kChartFields,
         "BMSからタイトル/ジャンル/アーティストを取り込みました"},
        {"the drop area",
         [](const mde::App& a) { return a.paths.frame_bms_drop; },
         {"notes.txt", chart},
         kChartFields,
         "BMS情報を読み込みました：譜面 one.bms"},
        {"the song list",
         [](const mde::App& a) { return a.paths.listbox; },
         {chart},
         kOldFields,
         "no status"},
    };
    fs::create_directory(mde::path_from_utf8("曲 フォルダ"));
    write_file(mde::path_from_utf8(chart), kChart);
    write_file("notes.txt", "not a chart");

    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.where);
        reset();
        ASSERT_NO_FATAL_FAILURE(drop(c.files, c.widget(*app)));
        EXPECT_EQ(fields(), c.fields);
        EXPECT_EQ(app->status_var.get(), c.status);
    }
}

}  // namespace

#endif
