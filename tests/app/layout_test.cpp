// The window's controls can be seen and reached: at the window's first size,
// at its minimum size, on a display at 150 % and on a laptop's screen, every
// control of the form and of the status bar is shown and lies wholly inside
// the window; on a smaller screen the form scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "editor/form_fields.hpp"

namespace {

using mde::testing::AppTest;

struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// Tk keeps the scaling with the display, beyond a test's interpreter: a test
// that changes it puts it back.
struct ScalingBack {
    tk::Interp& tk;
    std::string scaling = tk.call({"tk", "scaling"});
    ~ScalingBack() { tk.call({"tk", "scaling", scaling}); }
};

class LayoutTest : public AppTest {
  protected:
    int number(const char* what, const std::string& widget) {
        return std::stoi(tk.call({"winfo", what, widget}));
    }

    Box box_of(const std::string& widget) {
        const int left = number("rootx", widget);
        const int top = number("rooty", widget);
        return {left, top, left + number("width", widget), top + number("height", widget)};
    }

    // Every control of the form, the button bar and the status bar. (The
    // separator is a line across the whole grid, not a control.)
    std::vector<std::string> controls() {
        const mde::WidgetPaths& p = app->paths;
        std::vector<std::string> all;
        for (const mde::editor::FormField& field : mde::editor::FORM_FIELDS) {
            all.push_back(p.label_of(field.key));
            all.push_back(p.field_of(field.key));
        }
        for (const std::string* widget :
             {&p.btn_new, &p.btn_save_one, &p.btn_delete, &p.frame_bms_drop, &p.btn_sort_id,
              &p.btn_save_json, &p.dnd_label, &p.next_id_label, &p.status_label, &p.open_log_btn}) {
            all.push_back(*widget);
        }
        return all;
    }

    // What of the screen a widget can show: the part of its box inside every
    // widget that holds it, up to the window.
    Box visible_area(const std::string& widget) {
        Box area = box_of(".");
        for (std::string holder = widget.substr(0, widget.rfind('.')); !holder.empty();
             holder = holder.substr(0, holder.rfind('.'))) {
            const Box box = box_of(holder);
            area = {std::max(area.left, box.left), std::max(area.top, box.top),
                    std::min(area.right, box.right), std::min(area.bottom, box.bottom)};
        }
        return area;
    }

    // The controls that are not shown whole at the window's present size.
    std::vector<std::string> cut_controls() {
        tk.call({"update"});
        std::vector<std::string> cut;
        for (const std::string& widget : controls()) {
            const Box box = box_of(widget);
            const Box area = visible_area(widget);
            const bool inside = box.left >= area.left && box.top >= area.top &&
                                box.right <= area.right && box.bottom <= area.bottom;
            const bool shown = tk.call({"winfo", "viewable", widget}) == "1" &&
                               box.right > box.left && box.bottom > box.top;
            if (!inside || !shown) {
                cut.push_back(widget);
            }
        }
        return cut;
    }

    std::vector<std::string> cut_controls_at(const std::string& size) {
        tk.call({"wm", "geometry", ".", size});
        return cut_controls();
    }

    std::string size_of_window() {
        tk.call({"update"});
        return tk.call({"winfo", "width", "."}) + "x" + tk.call({"winfo", "height", "."});
    }
    std::pair<int, int> minimum() {
        const std::vector<std::string> both = tk::split_list(tk.call({"wm", "minsize", "."}));
        return {std::stoi(both.at(0)), std::stoi(both.at(1))};
    }
    std::string minimum_text() {
        const auto [width, height] = minimum();
        return std::to_string(width) + "x" + std::to_string(height);
    }
};

using Cut = std::vector<std::string>;

TEST_F(LayoutTest, EveryControlIsWhollyInsideTheWindowAtItsFirstSize) {
    start();
    tk.call({"update"});
    EXPECT_GE(number("width", "."), 1200);
    EXPECT_GE(number("height", "."), 720);
    EXPECT_EQ(cut_controls(), Cut{});
    // The design's own size is never below the minimum: the content fits it.
    EXPECT_LE(number("reqwidth", "."), number("width", "."));
    EXPECT_LE(number("reqheight", "."), number("height", "."));
    // On a screen with room the list starts at a third, so its titles can be read.
    const int third = number("width", app->paths.main_pane) / 3;
    EXPECT_NEAR(std::stoi(tk.call({app->paths.main_pane, "sashpos", "0"})), third, third / 20);
}

TEST_F(LayoutTest, EveryControlIsWhollyInsideTheWindowAtItsMinimumSize) {
    start();
    const auto [width, height] = minimum();
    EXPECT_GE(width, 1000);
    EXPECT_GE(height, 640);
    EXPECT_EQ(cut_controls_at(minimum_text()), Cut{});
    // Below it the window manager does not go; Tk holds to it too.
    tk.call({"wm", "geometry", ".", "800x500"});
    EXPECT_EQ(size_of_window(), minimum_text());
}

// At 192 dpi (Tk's scaling 2.0 is 1.5 times that of 96 dpi) every size grows
// with the fonts, so the window lays out as it does at 96 dpi.
TEST_F(LayoutTest, ADisplayAt150PercentLaysOutAsAt100Percent) {
    const ScalingBack scaling_back{tk};
    tk.call({"tk", "scaling", "2.0"});
    start();
    app->fit_window({3840, 2160});
    tk.call({"update"});
    // Windows keeps the scaling as whole dots per inch, a hair under 2.0: a
    // size may come out a pixel short of 1.5 times.
    const auto at_150_percent = [](int pixels) { return pixels * 3 / 2 - 2; };
    EXPECT_GE(number("width", "."), at_150_percent(1200));
    EXPECT_GE(number("height", "."), at_150_percent(720));
    EXPECT_EQ(cut_controls(), Cut{});
    const auto [width, height] = minimum();
    EXPECT_GE(width, at_150_percent(1000));
    EXPECT_GE(height, at_150_percent(640));
    EXPECT_EQ(cut_controls_at(minimum_text()), Cut{});
    // Paddings grow too: 8 pixels at 96 dpi are 12 here.
    EXPECT_EQ(number("x", app->paths.main_pane), 12);
}

// The grey drop area's text wraps inside the box, no word of it wider than
// the box, and the box keeps its four lines, at 96 dpi, at 150 % and at
// 192 dpi.
class DropAreaTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DropAreaTest, ShowsItsWholeTextAtEveryScale) {
    const ScalingBack scaling_back{tk};
    {
        tk.call({"tk", "scaling", GetParam()});
        start();
        tk.call({"update"});
        const std::string& box = app->paths.frame_bms_drop;
        const std::string font = tk.call({box, "cget", "-font"});
        const std::string text = tk.call({box, "cget", "-text"});
        const int inner_width = number("reqwidth", box) -
                                2 * (std::stoi(tk.call({box, "cget", "-borderwidth"})) +
                                     std::stoi(tk.call({box, "cget", "-highlightthickness"})));
        const int wrap =
            std::stoi(tk.call({"winfo", "pixels", box, tk.call({box, "cget", "-wraplength"})}));
        EXPECT_GT(wrap, 0);
        EXPECT_LE(wrap, inner_width);
        for (const std::string& word : tk::split_list(text)) {
            EXPECT_LE(std::stoi(tk.call({"font", "measure", font, word})), wrap) << word;
        }
        const int line = std::stoi(tk.call({"font", "metrics", font, "-linespace"}));
        EXPECT_GE(number("reqheight", box), 4 * line);
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, DropAreaTest, ::testing::Values("1.3333", "2.0", "2.6667"));

// At tk scaling 2.0 (144 dpi) a list row is as tall as its text and more,
// and the arrows of the sort selector and of the scroll bars are 1.5 times
// their size at 96 dpi.
TEST_F(LayoutTest, AtScaling2TheRowsHoldTheirTextAndTheArrowsGrow) {
    const ScalingBack scaling_back{tk};
    tk.call({"tk", "scaling", "2.0"});
    start();
    open({mde::testing::song(1, "Ågjpqy 夜明け"), mde::testing::song(2, "second")});
    tk.call({"update"});
    const std::string& list = app->paths.listbox;
    const std::string first = tk::split_list(tk.call({list, "children", ""})).at(0);
    const std::vector<std::string> box = tk::split_list(tk.call({list, "bbox", first}));
    ASSERT_EQ(box.size(), 4u);
    const std::string font = tk.call({"ttk::style", "lookup", "Treeview", "-font"});
    const int line = std::stoi(tk.call({"font", "metrics", font, "-linespace"}));
    EXPECT_GT(std::stoi(box[3]), line);
    if (tk.call({"tk", "windowingsystem"}) == "win32") {
        // Windows' native theme draws the arrows and scroll bars itself, at
        // the size the system gives for its own dpi; it takes no -arrowsize,
        // and tk scaling does not change the system's sizes.
        GTEST_SKIP() << "the arrows are the system's own on Windows";
    }
    EXPECT_EQ(tk.call({"ttk::style", "lookup", "TCombobox", "-arrowsize"}), "18");
    EXPECT_EQ(tk.call({"ttk::style", "lookup", "TScrollbar", "-arrowsize"}), "18");
    EXPECT_GE(number("reqwidth", app->song_list_view().scroll_bar()), 18);
}

// A 1366 x 768 laptop with a 40 pixel panel leaves 1366 x 728; a netbook
// 1024 x 600. The window fits the screen, the status bar keeps its line, and
// the form scrolls: each control can be shown whole.
TEST_F(LayoutTest, ASmallerScreenScrollsTheForm) {
    const struct {
        int width;
        int height;
    } screens[] = {{1366, 728}, {1024, 600}};
    start();
    const mde::WidgetPaths& p = app->paths;
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        app->fit_window({screen.width, screen.height});
        tk.call({"update"});
        const auto [width, height] = minimum();
        EXPECT_LE(width, screen.width);
        EXPECT_LE(height, screen.height);
        for (const std::string& size : {size_of_window(), minimum_text()}) {
            tk.call({"wm", "geometry", ".", size});
            tk.call({"update"});
            EXPECT_LE(number("height", "."), screen.height);
            // Cut in every corner the form can be scrolled to.
            Cut unreachable = controls();
            for (const char* y : {"0", "1"}) {
                for (const char* x : {"0", "1"}) {
                    tk.call({p.form_canvas, "yview", "moveto", y});
                    tk.call({p.form_canvas, "xview", "moveto", x});
                    const Cut cut = cut_controls();
                    std::erase_if(unreachable, [&](const std::string& widget) {
                        return std::find(cut.begin(), cut.end(), widget) == cut.end();
                    });
                    EXPECT_EQ(std::count(cut.begin(), cut.end(), p.status_label), 0);
                    EXPECT_EQ(std::count(cut.begin(), cut.end(), p.open_log_btn), 0);
                }
            }
            EXPECT_EQ(unreachable, Cut{}) << size;
        }
    }
    EXPECT_EQ(tk.call({"winfo", "ismapped", p.form_yscroll}), "1");
    // The wheel over a field scrolls the form.
    tk.call({p.form_canvas, "yview", "moveto", "0"});
    tk.call({"event", "generate", p.e_title, "<Button-5>"});
    tk.call({"update"});
    EXPECT_GT(std::stod(tk::split_list(tk.call({p.form_canvas, "yview"})).at(0)), 0.0);
}

// The form reads top to bottom in the fields' order, each label left of its
// field; the button bar left to right; the two labels below it.
TEST_F(LayoutTest, TheFormReadsInItsOrder) {
    start();
    tk.call({"update"});
    int previous_top = -1;
    for (const mde::editor::FormField& field : mde::editor::FORM_FIELDS) {
        const Box label = box_of(app->paths.label_of(field.key));
        const Box entry = box_of(app->paths.field_of(field.key));
        EXPECT_LE(label.right, entry.left) << field.key;
        EXPECT_LT(label.top, entry.bottom) << field.key;  // on one line
        EXPECT_LT(entry.top, label.bottom) << field.key;
        EXPECT_GT(entry.top, previous_top) << field.key;
        previous_top = entry.top;
    }
    const mde::WidgetPaths& p = app->paths;
    int previous_right = -1;
    for (const std::string* widget : {&p.btn_new, &p.btn_save_one, &p.btn_delete, &p.frame_bms_drop,
                                      &p.btn_sort_id, &p.btn_save_json}) {
        const Box box = box_of(*widget);
        EXPECT_GT(box.left, previous_right) << *widget;
        EXPECT_GT(box.top, previous_top) << *widget;
        previous_right = box.right;
    }
    EXPECT_GE(box_of(p.dnd_label).top, box_of(p.button_bar).bottom);
    EXPECT_GE(box_of(p.next_id_label).top, box_of(p.dnd_label).bottom);
}

// Left to right in the top bar: the sort label and selector, the search
// label and field; the open button at the right end.
TEST_F(LayoutTest, TheTopBarReadsInItsOrder) {
    start();
    tk.call({"update"});
    const mde::WidgetPaths& p = app->paths;
    int previous_right = -1;
    for (const std::string* widget :
         {&p.sort_label, &p.sort_combo, &p.search_label, &p.search_entry, &p.btn_open}) {
        const Box box = box_of(*widget);
        EXPECT_GT(box.left, previous_right) << *widget;
        previous_right = box.right;
    }
    EXPECT_EQ(box_of(p.btn_open).right, box_of(p.top_bar).right);
}

}  // namespace
