// The keyboard's way through the window and the right-click menus: Down and
// Enter from 検索 to the list, Tab's order, Ctrl+A in a field, the menus of
// a field and of a list row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/keys_fixture.hpp"
#include "editor/form_fields.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::KeysTest;
using mde::testing::song;

// Adds an unpost helper to the three-song fixture, because the right-click menu tests leave a
// posted menu behind.
class KeyboardTest : public KeysTest {
  protected:
    // Closes a menu that a right-click posted, and the grab it holds.
    void unpost(const std::string& menu) {
        tk.call({menu, "unpost"});
        // The grab of a posted menu would keep later generated events from reaching the window's
        // other controls, so any grab that is still held is released.
        const std::string grab = tk.call({"grab", "current"});
        if (!grab.empty()) {
            tk.call({"grab", "release", grab});
        }
    }
};

TEST_F(KeyboardTest, DownAndEnterInTheSearchGoToTheFirstRow) {
    // Each key is tried from a fresh state: first the last row is selected by a click, and then
    // the key in 検索 must move to row 0 and show its song.
    for (const char* key : {"<Down>", "<Return>"}) {
        SCOPED_TRACE(key);
        // A click on the last row.
        tk.call({"update"});
        const std::string& list = app->paths.listbox;
        // The children of the root item "" are the three rows; index 2 is the third song, "three".
        const std::string last = tk::split_list(tk.call({list, "children", ""})).at(2);
        const std::vector<std::string> box = tk::split_list(tk.call({list, "bbox", last}));
        for (const char* event : {"<ButtonPress-1>", "<ButtonRelease-1>"}) {
            // A press and a release make one click at 10 pixels from the left and 2 pixels below
            // the row's top, inside the row that bbox returned.
            tk.call({"event", "generate", list, event, "-x", "10", "-y",
                     std::to_string(std::stoi(box.at(1)) + 2)});
        }
        tk.process_events();
        // The assertion stops the case if the click missed, since the key checks would prove
        // nothing when the first row was already shown.
        ASSERT_EQ(app->form_view().var("title").get(), "three");
        press(app->paths.search_entry, key);
        EXPECT_EQ(focus(), app->paths.listbox);
        EXPECT_EQ(app->song_list_view().selected_row(), std::size_t{0});
        EXPECT_EQ(app->form_view().var("title").get(), "one");
    }
}

TEST_F(KeyboardTest, TabGoesThroughTheWindowInItsOrderAndShiftTabBack) {
    const mde::WidgetPaths& p = app->paths;
    // The Tab stops go from the sort selector to the list, then through each form field in
    // FORM_FIELDS order and the buttons, and back round to 検索.
    std::vector<std::string> expected{p.sort_combo, p.listbox};
    for (const mde::editor::FormField& field : mde::editor::FORM_FIELDS) {
        expected.push_back(p.field_of(field.key));
    }
    for (const std::string* button : {&p.btn_new, &p.btn_save_one, &p.btn_delete, &p.btn_sort_id,
                                      &p.btn_save_json, &p.btn_open, &p.open_log_btn}) {
        expected.push_back(*button);
    }
    expected.push_back(p.search_entry);
    std::vector<std::string> visited;
    std::string at = p.search_entry;
    // Tab is pressed from wherever the focus landed, once for each expected stop, so the last
    // press must bring the focus back to 検索.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        press(at, "<Tab>");
        at = focus();
        visited.push_back(at);
    }
    EXPECT_EQ(visited, expected);
    // <<PrevWindow>> is the virtual event Tk's Shift+Tab binding raises; from 検索 it wraps back to
    // the last stop, the log button.
    press(p.search_entry, "<<PrevWindow>>");
    EXPECT_EQ(focus(), p.open_log_btn);
}

// A stop that the form's scrolling hides is scrolled into view.
TEST_F(KeyboardTest, TabShowsAFieldTheFormHides) {
    // A 1x1 minimum lets the window shrink to 400 pixels high, below the app's own minimum, where
    // the form cannot show all its controls.
    tk.call({"wm", "minsize", ".", "1", "1"});
    tk.call({"wm", "geometry", ".", "800x400"});
    tk.call({"update"});
    const std::string& last = app->paths.btn_save_json;
    press(app->paths.btn_sort_id, "<Tab>");
    ASSERT_EQ(focus(), last);
    tk.call({"update"});
    // Both bottoms are in screen coordinates: if the canvas had not scrolled, the focused button
    // would end below the canvas's visible bottom.
    const int bottom = std::stoi(tk.call({"winfo", "rooty", last})) +
                       std::stoi(tk.call({"winfo", "height", last}));
    const int canvas_bottom = std::stoi(tk.call({"winfo", "rooty", app->paths.form_canvas})) +
                              std::stoi(tk.call({"winfo", "height", app->paths.form_canvas}));
    EXPECT_LE(bottom, canvas_bottom);
}

TEST_F(KeyboardTest, CtrlASelectsTheWholeTextOfAField) {
    // 検索 first: text typed into the form first would be an edit not yet
    // kept, and the search keystroke would ask about it.
    for (const std::string& field : {app->paths.search_entry, app->paths.field_of("title")}) {
        SCOPED_TRACE(field);
        tk.call({field, "delete", "0", "end"});
        // Indices count characters: the five-character text must be selected from 0 to 5 even
        // though the cursor sits at 2.
        tk.call({field, "insert", "0", "夜明けの歌"});
        tk.call({field, "icursor", "2"});
        press(field, "<Control-a>");
        EXPECT_EQ(tk.call({field, "selection", "present"}), "1");
        EXPECT_EQ(tk.call({field, "index", "sel.first"}), "0");
        EXPECT_EQ(tk.call({field, "index", "sel.last"}), "5");
    }
}

TEST_F(KeyboardTest, RightClickOnAFieldOffersTheClipboard) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows a posted menu runs its own modal loop until it is dismissed, "
                    "which a test in the same thread cannot do";
#endif
    const std::string field = app->paths.field_of("genre");
    tk.call({field, "delete", "0", "end"});
    tk.call({field, "insert", "0", "Trance"});
    press(field, "<Button-3>");
    const std::string& menu = app->paths.field_menu;
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        labels.push_back(tk.call({menu, "entrycget", std::to_string(i), "-label"}));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"切り取り(T)", "コピー(C)", "貼り付け(P)",
                                                "すべて選択(A)"}));
    // Nothing selected yet: cut and copy are grey.
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-state"}), "disabled");
    EXPECT_EQ(tk.call({menu, "entrycget", "2", "-state"}), "normal");
    // Entry 3 selects all the text, which gives the cut that follows something to take.
    tk.call({menu, "invoke", "3"});
    unpost(menu);
    EXPECT_EQ(tk.call({field, "selection", "present"}), "1");
    press(field, "<Button-3>");
    tk.call({menu, "invoke", "0"});  // cut
    unpost(menu);
    // Pending events run so that the form's variable reflects the field's text after the cut.
    tk.process_events();
    EXPECT_EQ(app->form_view().var("genre").get(), "");
    EXPECT_EQ(tk.call({"clipboard", "get"}), "Trance");
    press(field, "<Button-3>");
    tk.call({menu, "invoke", "2"});  // paste
    unpost(menu);
    tk.process_events();
    EXPECT_EQ(app->form_view().var("genre").get(), "Trance");
}

TEST_F(KeyboardTest, RightClickOnARowSelectsItAndOffersTheSongsCommands) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows a posted menu runs its own modal loop until it is dismissed, "
                    "which a test in the same thread cannot do";
#endif
    tk.call({"update"});
    const std::string& list = app->paths.listbox;
    const std::string second = tk::split_list(tk.call({list, "children", ""})).at(1);
    const std::vector<std::string> box = tk::split_list(tk.call({list, "bbox", second}));
    ASSERT_EQ(box.size(), 4u);
    // bbox gives x, y, width and height, so the click lands 5 pixels into the row and halfway down
    // it.
    const std::string x = std::to_string(std::stoi(box[0]) + 5);
    const std::string y = std::to_string(std::stoi(box[1]) + std::stoi(box[3]) / 2);
    tk.call({"focus", "-force", list});
    tk.call({"event", "generate", list, "<Button-3>", "-x", x, "-y", y});
    tk.process_events();
    EXPECT_EQ(app->song_list_view().selected_row(), std::size_t{1});
    EXPECT_EQ(app->form_view().var("title").get(), "two");
    const std::string& menu = app->paths.row_menu;
    EXPECT_EQ(tk.call({menu, "entrycget", "0", "-label"}), "削除(D)...");
    // The delete asks for confirmation; this queued answer confirms it.
    dialogs.yes_no_answers.push_back(true);
    tk.call({menu, "invoke", "0"});
    unpost(menu);
    // The right-clicked second row, "two", is the one deleted.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1000  one", "1002  three"}));
}

}  // namespace
