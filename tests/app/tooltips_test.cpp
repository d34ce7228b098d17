#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;

class TooltipsTest : public AppTest {
  protected:
    void SetUp() override {
        start();
        tk.call({"update"});
    }

    int number(const std::string& what, const std::string& widget) {
        return std::stoi(tk.call({"winfo", what, widget}));
    }
    // The tip's distance from its control: (25, 20) at 96 dpi, scaled.
    int offset(const std::string& window, const char* points) {
        return std::stoi(tk.call({"winfo", "pixels", window, points}));
    }

    // Moves the real pointer to a point of the screen.
    void warp_to(int x, int y) {
        tk.call({"event", "generate", ".", "<Motion>", "-warp", "1", "-x",
                 std::to_string(x - number("rootx", ".")), "-y",
                 std::to_string(y - number("rooty", "."))});
        tk.call({"update"});
    }

    void warp_outside() { warp_to(1500, 950); }

    // A colour's red, green and blue, each from 0 to 1.
    std::vector<double> rgb(const std::string& widget, const std::string& colour) {
        std::vector<double> channels;
        for (const std::string& c : tk::split_list(tk.call({"winfo", "rgb", widget, colour}))) {
            channels.push_back(std::stod(c) / 65535.0);
        }
        return channels;
    }

    // What a reader sees of a shown tip: dark text on a pale yellow unlike
    // the window behind it, in a drawn border, with room around the text.
    void expect_readable_box(const std::string& tip) {
        const std::string label = tip + ".label";
        const std::vector<double> back = rgb(label, tk.call({label, "cget", "-background"}));
        const std::vector<double> text = rgb(label, tk.call({label, "cget", "-foreground"}));
        EXPECT_GT(back[0], 0.9) << "pale";
        EXPECT_GT(back[1], 0.9) << "pale";
        EXPECT_LT(back[2], back[0] - 0.05) << "yellow";
        EXPECT_LT(text[0] + text[1] + text[2], 1.0) << "dark text";
        EXPECT_NE(rgb(".", tk.call({"ttk::style", "lookup", ".", "-background"})), back)
            << "unlike the window";

        EXPECT_NE(tk.call({label, "cget", "-relief"}), "flat");
        EXPECT_GE(std::stoi(tk.call(
                      {"winfo", "pixels", label, tk.call({label, "cget", "-borderwidth"})})),
                  1);
        const std::string font = tk.call({label, "cget", "-font"});
        const int text_width =
            std::stoi(tk.call({"font", "measure", font, tk.call({label, "cget", "-text"})}));
        const int line = std::stoi(tk.call({"font", "metrics", font, "-linespace"}));
        EXPECT_GE(number("width", tip), text_width + 8) << "room beside the text";
        EXPECT_GE(number("height", tip), line + 4) << "room above and below";
    }

    // The shown tip of a control and its text, or "" when none is shown.
    std::string tip_text(const std::string& widget) {
        const std::string tip = widget + ".tooltip";
        if (tk.call({"winfo", "exists", tip}) != "1") {
            return "";
        }
        return tk.call({tip + ".label", "cget", "-text"});
    }

    void enter(const std::string& widget) {
        tk.call({"event", "generate", widget, "<Enter>"});
        tk.call({"update"});
    }
    void leave(const std::string& widget) {
        tk.call({"event", "generate", widget, "<Leave>"});
        tk.call({"update"});
    }
};

TEST_F(TooltipsTest, TipStandsAtTheButtonsCornerPlus25And20) {
    warp_outside();
    enter(app->paths.btn_new);
    const std::string tip = app->paths.btn_new + ".tooltip";
    ASSERT_EQ(tip_text(app->paths.btn_new), "新しい曲データを作成します（song_idは自動採番）");
    EXPECT_EQ(number("rootx", tip),
              number("rootx", app->paths.btn_new) + offset(app->paths.btn_new, "18.75p"));
    EXPECT_EQ(number("rooty", tip),
              number("rooty", app->paths.btn_new) + offset(app->paths.btn_new, "15p"));
    EXPECT_EQ(tk.call({"wm", "overrideredirect", tip}), "1");
    expect_readable_box(tip);
    // A second enter makes no second window.
    const std::string children = tk.call({"winfo", "children", app->paths.btn_new});
    enter(app->paths.btn_new);
    EXPECT_EQ(tk.call({"winfo", "children", app->paths.btn_new}), children);

    leave(app->paths.btn_new);
    EXPECT_EQ(tip_text(app->paths.btn_new), "");
    leave(app->paths.btn_new);  // nothing shown: nothing happens
    EXPECT_EQ(tip_text(app->paths.btn_new), "");
}

TEST_F(TooltipsTest, FieldTipMovesWithTheInsertionCursor) {
    warp_outside();
    app->form_view().var("title").set("");
    enter(app->paths.e_title);
    const int short_x = number("rootx", app->paths.e_title + ".tooltip");
    leave(app->paths.e_title);

    app->form_view().var("title").set(std::string(30, 'W'));
    tk.call({app->paths.e_title, "icursor", "end"});
    const std::vector<std::string> box =
        tk::split_list(tk.call({app->paths.e_title, "bbox", "insert"}));
    ASSERT_EQ(box.size(), 4u);
    enter(app->paths.e_title);
    const std::string tip = app->paths.e_title + ".tooltip";
    EXPECT_EQ(number("rootx", tip), number("rootx", app->paths.e_title) +
                                        offset(app->paths.e_title, "18.75p") + std::stoi(box[0]));
    EXPECT_EQ(number("rooty", tip), number("rooty", app->paths.e_title) +
                                        offset(app->paths.e_title, "15p") + std::stoi(box[1]));
    EXPECT_GT(number("rootx", tip), short_x);
}

TEST_F(TooltipsTest, EveryListedControlExplainsItselfAndNoOtherDoes) {
    warp_outside();
    const struct {
        std::string widget;
        std::string text;
    } cases[] = {
        {app->paths.e_song_id, "曲ID（重複禁止）"},
        {app->paths.e_volume, "音量（0-255?とりあえず80くらいにする）"},
        {app->paths.form + ".e_DPA_level", "DPA_level の難易度（1～12,0で非表示）"},
        {app->paths.form + ".e_SPB_level", "SPB_level の難易度（1～12,0で非表示）"},
        {app->paths.frame_bms_drop, "ドラッグ＆ドロップにも対応しています"},
        {app->paths.btn_sort_id, "曲ID順でJSONを並び替えます"},
        {app->paths.open_log_btn, "ログファイル(app.log)を開きます"},
        {app->paths.btn_save_json, ""},
        {app->paths.dnd_label, ""},
        {app->paths.next_id_label, ""},
        {app->paths.search_entry, ""},
        {app->paths.sort_combo, ""},
        {app->paths.btn_open, ""},
        {app->paths.listbox, ""},
        {app->paths.status_label, ""},
    };
    for (const auto& c : cases) {
        enter(c.widget);
        EXPECT_EQ(tip_text(c.widget), c.text) << c.widget;
        leave(c.widget);
    }
    EXPECT_EQ(app->tooltips().size(), 26u);
}

TEST_F(TooltipsTest, SecondHelperOnAControlWins) {
    warp_outside();
    tk::TooltipHelper second(tk, app->paths.btn_new, "second");
    enter(app->paths.btn_new);
    EXPECT_EQ(tip_text(app->paths.btn_new), "second");
    leave(app->paths.btn_new);
    // The toolkit's own hover look stays with the button's class.
    EXPECT_NE(tk.call({"bind", "TButton", "<Enter>"}), "");
}

// The tip stands over its control: the pointer that reaches it would click the
// tip instead of the control. The tip goes and stays away, without
// flickering back, until the pointer has left the control and come back.
TEST_F(TooltipsTest, ThePointerReachingTheTipHidesItUntilThePointerComesBack) {
    const std::string area = app->paths.frame_bms_drop;
    const int x = number("rootx", area) + 40;
    const int y = number("rooty", area) + 30;  // where the tip comes up, within the area
    warp_to(x, y);
    ASSERT_EQ(tk.call({"winfo", "pointerxy", "."}), std::to_string(x) + " " + std::to_string(y));
    enter(area);
    EXPECT_EQ(tip_text(area), "");
    leave(area);
    enter(area);
    EXPECT_EQ(tip_text(area), "");

    warp_outside();
    warp_to(number("rootx", area) + 5, number("rooty", area) + 5);
    enter(area);
    EXPECT_NE(tip_text(area), "");
    warp_outside();
    EXPECT_EQ(tip_text(area), "");
}

// A row whose text its column cuts shows the whole text under the pointer;
// a row that fits shows none. The tip goes when the rows move, when the
// pointer leaves and on a press.
TEST_F(TooltipsTest, ACutRowShowsItsWholeTextWhileThePointerRestsOnIt) {
    warp_outside();
    const std::string long_title(200, 'W');
    json::Array songs;
    for (int id = 1; id <= 100; ++id) {
        songs.push_back(mde::testing::song(id, id % 2 == 1 ? "short" : long_title));
    }
    open(std::move(songs));
    tk.call({"update"});
    const std::string tree = app->paths.listbox;
    const std::string tip = tree + ".tooltip";
    // A point of the row that shows the entry at `position`, and its box.
    const auto row_box = [&](std::size_t position) {
        return tk::split_list(tk.call({tree, "bbox", std::to_string(position)}));
    };
    const auto warp_onto = [&](std::size_t position, int dx) {
        const std::vector<std::string> box = row_box(position);
        warp_to(number("rootx", tree) + std::stoi(box[0]) + dx,
                number("rooty", tree) + std::stoi(box[1]) + std::stoi(box[3]) / 2);
    };

    warp_onto(0, 10);  // "1  short"
    EXPECT_EQ(tip_text(tree), "");
    warp_onto(1, 10);
    ASSERT_EQ(tip_text(tree), "2  " + long_title);
    EXPECT_EQ(number("rootx", tip),
              number("rootx", tree) + offset(tree, "18.75p") + std::stoi(row_box(1)[0]));
    EXPECT_EQ(number("rooty", tip),
              number("rooty", tree) + offset(tree, "15p") + std::stoi(row_box(1)[1]));
    EXPECT_EQ(tk.call({tip + ".label", "cget", "-background"}), "#ffffe0");
    warp_onto(1, 12);  // the same row: the same tip
    EXPECT_EQ(tip_text(tree), "2  " + long_title);
    warp_onto(2, 10);
    EXPECT_EQ(tip_text(tree), "");
    warp_onto(3, 10);
    EXPECT_EQ(tip_text(tree), "4  " + long_title);

    // Scrolled by the scroll bar, which takes no press on the list.
    const std::string scroll = tk.call({app->song_list_view().scroll_bar(), "cget", "-command"});
    tk.call({"eval", tk::List{scroll, "scroll", "1", "units"}});
    tk.call({"update"});
    EXPECT_EQ(tip_text(tree), "");
    warp_onto(4, 10);  // the row under the pointer now: "5  short"
    EXPECT_EQ(tip_text(tree), "");
    warp_onto(5, 10);
    EXPECT_EQ(tip_text(tree), "6  " + long_title);

    warp_outside();
    EXPECT_EQ(tip_text(tree), "");

    warp_onto(5, 10);
    ASSERT_NE(tip_text(tree), "");
    for (const char* event : {"<ButtonPress-1>", "<ButtonRelease-1>"}) {
        tk.call({"event", "generate", tree, event, "-x", "10", "-y",
                 std::to_string(std::stoi(row_box(5)[1]) + 2)});
    }
    tk.call({"update"});
    EXPECT_EQ(tip_text(tree), "");
    warp_onto(5, 11);
    EXPECT_EQ(tip_text(tree), "");
}

}  // namespace
