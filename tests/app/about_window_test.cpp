// ヘルプ → バージョン情報: the window it opens, what it names and the licence
// texts it shows.
#include <gtest/gtest.h>

#include <unicode/uvernum.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/program_info.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;

class AboutWindowTest : public AppTest {
  protected:
    void SetUp() override { start(); }

    const mde::AboutWindow& about() { return app->about_window(); }

    // Picks the entry through the menu, as the user does.
    void open_from_menu() {
        tk.call({app->paths.help_menu, "invoke", "バージョン情報(A)..."});
        tk.process_events();
    }

    // The list's rows, each its name, version and licence.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& item :
             tk::split_list(tk.call({about().components, "children", ""}))) {
            rows.push_back(tk::split_list(tk.call({about().components, "item", item, "-values"})));
        }
        return rows;
    }

    std::string shown_licence() { return tk.call({about().licence_text, "get", "1.0", "end-1c"}); }

    void pick_row(std::size_t row) {
        tk.call({about().components, "selection", "set", std::to_string(row)});
        tk.process_events();
    }
};

using Row = std::vector<std::string>;

TEST_F(AboutWindowTest, TheHelpMenuOpensItByAltKeysAsTheOtherMenus) {
    const std::string last = tk.call({app->paths.menubar, "index", "end"});
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", last, "-menu"}), app->paths.help_menu);
    const struct {
        std::string menu;
        std::string index;
        std::string label;
        std::string letter;
    } entries[] = {{app->paths.menubar, last, "ヘルプ(H)", "H"},
                   {app->paths.help_menu, "バージョン情報(A)...", "バージョン情報(A)...", "A"}};
    for (const auto& entry : entries) {
        const std::string label = tk.call({entry.menu, "entrycget", entry.index, "-label"});
        EXPECT_EQ(label, entry.label);
        const std::string underline = tk.call({entry.menu, "entrycget", entry.index, "-underline"});
        EXPECT_EQ(tk.call({"string", "index", label, underline}), entry.letter) << label;
    }
}

TEST_F(AboutWindowTest, NamesTheProgramItsLicenceAndWhatItIsMadeOf) {
    open_from_menu();
    ASSERT_TRUE(about().is_open());
    EXPECT_EQ(tk.call({"wm", "title", about().path}), "バージョン情報");
    // Not modal: the main window goes on taking input.
    EXPECT_EQ(tk.call({"grab", "current"}), "");

    const std::vector<Row> shown = rows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], (Row{"music-data-editor", MDE_TEST_PROJECT_VERSION, "MIT License"}));
    std::vector<std::string> names;
    for (const Row& row : shown) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_FALSE(row[1].empty()) << row[0] << " has no version";
        EXPECT_FALSE(row[2].empty()) << row[0] << " has no licence";
        names.push_back(row[0]);
    }
    // Tcl and Tk are the ones running; ICU the one the program was built with.
    const auto version_of = [&](const std::string& name) {
        for (const Row& row : shown) {
            if (row[0] == name) {
                return row[1];
            }
        }
        return std::string("(not named)");
    };
    EXPECT_EQ(version_of("Tcl"), tk.call({"info", "patchlevel"}));
    EXPECT_EQ(version_of("Tk"), tk.call({"set", "::tk_patchLevel"}));
    EXPECT_EQ(version_of("ICU"), U_ICU_VERSION);

    const auto carried = mde::carried_components();
    if (carried.empty()) {
        // The system's libraries: no text of theirs is carried.
        EXPECT_EQ(names, (std::vector<std::string>{"music-data-editor", "Tcl", "Tk", "ICU"}));
    } else {
        // Every component the program carries, in the build's order.
        ASSERT_EQ(shown.size(), carried.size() + 1);
        for (std::size_t i = 0; i < carried.size(); ++i) {
            EXPECT_EQ(shown[i + 1],
                      (Row{std::string(carried[i].name), std::string(carried[i].version),
                           std::string(carried[i].licence)}));
        }
        for (const char* name : {"zlib", "LibTomMath"}) {
            EXPECT_NE(version_of(name), "(not named)") << name;
        }
    }
}

TEST_F(AboutWindowTest, ShowsTheLicenceTextOfTheRowPicked) {
    open_from_menu();
    // The program's own licence first.
    EXPECT_TRUE(shown_licence().starts_with(
        "MIT License\n\nCopyright (c) 2026 The music-data-editor authors\n"))
        << shown_licence();
    EXPECT_EQ(shown_licence(), mde::program_licence_text());
    const auto carried = mde::carried_components();
    for (std::size_t i = 0; i < carried.size(); ++i) {
        pick_row(i + 1);
        EXPECT_EQ(shown_licence(), carried[i].text) << carried[i].name;
        EXPECT_FALSE(carried[i].text.empty()) << carried[i].name;
    }
    if (carried.empty()) {
        pick_row(1);
        EXPECT_NE(shown_licence().find("/usr/share/doc/"), std::string::npos) << shown_licence();
    }
    // The text is for reading only.
    EXPECT_EQ(tk.call({about().licence_text, "cget", "-state"}), "disabled");
}

TEST_F(AboutWindowTest, OpensOnceAndClosesByEscapeOrItsButton) {
    open_from_menu();
    const std::string window = tk.call({"winfo", "id", about().path});
    open_from_menu();
    EXPECT_EQ(tk.call({"winfo", "id", about().path}), window);
    // Tk hands a generated key only to a window of the display's focus.
    tk.call({"focus", "-force", about().components});
    tk.call({"update"});
    tk.call({"event", "generate", about().components, "<Escape>"});
    tk.process_events();
    EXPECT_FALSE(about().is_open());

    open_from_menu();
    ASSERT_TRUE(about().is_open());
    tk.call({about().close_button, "invoke"});
    tk.process_events();
    EXPECT_FALSE(about().is_open());
    // And again after it was closed.
    open_from_menu();
    EXPECT_TRUE(about().is_open());
    EXPECT_EQ(rows()[0][0], "music-data-editor");
}

}  // namespace
