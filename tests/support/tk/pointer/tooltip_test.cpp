// Tooltips under the real pointer of the X server: the pointer is moved, and
// the toolkit sees the crossings that the server reports.
#include "support/tk/tooltip.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/work_dir.hpp"

namespace {

constexpr int kLeft = 50;  // the button's place and size in the window
constexpr int kTop = 50;
constexpr int kWidth = 200;
constexpr int kHeight = 60;

class TooltipPointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        interp.call({"wm", "geometry", ".", "400x300+0+0"});
        clicked_command = interp.command([this] { ++clicked; });
        interp.call({"ttk::button", ".b", "-text", "button", "-command", clicked_command});
        interp.call({"place", ".b", "-x", std::to_string(kLeft), "-y", std::to_string(kTop),
                     "-width", std::to_string(kWidth), "-height", std::to_string(kHeight)});
        settle();
        tooltip = std::make_unique<tk::TooltipHelper>(interp, ".b", "explains the button");
        move_outside();
    }

    // Lets the server's events for what happened arrive and be handled.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            interp.call({"update"});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        interp.call({"update"});
    }

    int number(const std::string& what, const std::string& window) {
        return std::stoi(interp.call({"winfo", what, window}));
    }
    // The tip's distance from its control: (25, 20) at 96 dpi, scaled.
    int offset(const std::string& window, const char* points) {
        return std::stoi(interp.call({"winfo", "pixels", window, points}));
    }

    // Moves the real pointer to a point of the window.
    void move_to(int x, int y) {
        interp.call({"event", "generate", ".", "<Motion>", "-warp", "1", "-x", std::to_string(x),
                     "-y", std::to_string(y)});
        settle();
    }
    // A point of the button, from its top-left corner.
    void move_onto_button(int dx = 5, int dy = 5) { move_to(kLeft + dx, kTop + dy); }
    void move_outside() { move_to(390, 290); }

    bool tip_shown() { return interp.call({"winfo", "exists", ".b.tooltip"}) == "1"; }

    void press(const std::string& event) {
        interp.call({"focus", "-force", ".b"});
        interp.call({"event", "generate", ".b", event, "-x", "5", "-y", "5"});
        settle();
    }

    mde::testing::ScopedWorkDir work_dir;
    tk::Interp interp;
    tk::Command clicked_command;
    int clicked = 0;
    std::unique_ptr<tk::TooltipHelper> tooltip;
};

TEST_F(TooltipPointerTest, ShowsWhileThePointerIsOnTheControl) {
    move_onto_button();
    ASSERT_TRUE(tip_shown());
    EXPECT_EQ(number("rootx", ".b.tooltip"), number("rootx", ".b") + offset(".b", "18.75p"));
    EXPECT_EQ(number("rooty", ".b.tooltip"), number("rooty", ".b") + offset(".b", "15p"));
    move_onto_button(150, 5);  // along the control, off the tip
    EXPECT_TRUE(tip_shown());
    move_outside();
    EXPECT_FALSE(tip_shown());
}

// The tip stands over the control's lower part: the pointer that reaches it
// would click the tip, not the control. It goes, and stays away while the
// pointer is on the control, without flickering back.
TEST_F(TooltipPointerTest, ThePointerReachingTheTipHidesItUntilThePointerComesBack) {
    move_onto_button();
    ASSERT_TRUE(tip_shown());
    move_onto_button(40, 30);  // onto the tip, within the button
    EXPECT_FALSE(tip_shown());
    for (const int dx : {45, 10, 150}) {
        move_onto_button(dx, 30);
        EXPECT_FALSE(tip_shown()) << dx;
    }
    move_outside();
    move_onto_button();
    EXPECT_TRUE(tip_shown());
}

// The pointer comes straight to where the tip appears: the tip comes up under
// it and goes at once, and does not come back while the pointer stays.
TEST_F(TooltipPointerTest, ATipThatAppearsUnderThePointerGoesAndStaysAway) {
    move_onto_button(40, 30);
    EXPECT_FALSE(tip_shown());
    settle();
    EXPECT_FALSE(tip_shown());
    EXPECT_EQ(clicked, 0);
}

// A press on the control runs its command and hides the tip until the
// pointer has left the control and come back; the control's own handling of
// the press stays.
TEST_F(TooltipPointerTest, APressOnTheControlHidesTheTipUntilThePointerComesBack) {
    const struct {
        const char* name;
        std::vector<std::string> events;
        int runs;
    } cases[] = {
        {"click", {"<ButtonPress-1>", "<ButtonRelease-1>"}, 1},
        {"other button", {"<ButtonPress-3>", "<ButtonRelease-3>"}, 0},
        {"space key", {"<KeyPress-space>", "<KeyRelease-space>"}, 1},
    };
    for (const auto& c : cases) {
        clicked = 0;
        move_onto_button();
        ASSERT_TRUE(tip_shown()) << c.name;
        for (const std::string& event : c.events) {
            press(event);
        }
        EXPECT_FALSE(tip_shown()) << c.name;
        EXPECT_EQ(clicked, c.runs) << c.name;
        move_onto_button(150, 5);
        EXPECT_FALSE(tip_shown()) << c.name;
        move_outside();
        move_onto_button();
        EXPECT_TRUE(tip_shown()) << c.name;
        move_outside();
    }
}

// A modal dialog takes the pointer (a grab) or the keyboard (the focus): the
// tip goes, also when the dialog stands elsewhere, and does not come back
// when the dialog has gone while the pointer stayed.
TEST_F(TooltipPointerTest, ADialogHidesTheTip) {
    const struct {
        const char* name;
        const char* place;
        bool grab;
        bool focus;
    } cases[] = {
        {"grab, elsewhere", "200x100+500+0", true, false},
        {"grab, over the control", "300x200+0+0", true, false},
        {"focus, elsewhere", "200x100+500+0", false, true},
        {"grab and focus", "200x100+500+0", true, true},
    };
    for (const auto& c : cases) {
        move_onto_button();
        ASSERT_TRUE(tip_shown()) << c.name;
        interp.call({"toplevel", ".dialog"});
        interp.call({"wm", "geometry", ".dialog", c.place});
        interp.call({"ttk::entry", ".dialog.e"});
        interp.call({"pack", ".dialog.e"});
        interp.call({"focus", "-force", "."});
        settle();
        if (c.grab) {
            interp.call({"grab", "set", ".dialog"});
        }
        if (c.focus) {
            interp.call({"focus", "-force", ".dialog.e"});
        }
        settle();
        EXPECT_FALSE(tip_shown()) << c.name;
        interp.call({"grab", "release", ".dialog"});
        interp.call({"destroy", ".dialog"});
        settle();
        EXPECT_FALSE(tip_shown()) << c.name << ", after the dialog";
        move_outside();
    }
}

// A tip for each part of the control: its upper half, and the left of its
// lower half; the lower right has none.
class SpotTooltipPointerTest : public TooltipPointerTest {
  protected:
    void SetUp() override {
        TooltipPointerTest::SetUp();
        tooltip = std::make_unique<tk::TooltipHelper>(
            interp, ".b", [](int x, int y) -> std::optional<tk::TipSpot> {
                if (y < kHeight / 2) {
                    return tk::TipSpot{"upper", "the upper half", 0, 0};
                }
                if (x < kWidth / 2) {
                    return tk::TipSpot{"lower", "the lower left", 0, kHeight / 2};
                }
                return std::nullopt;
            });
        move_outside();
    }

    std::string tip_text() {
        return tip_shown() ? interp.call({".b.tooltip.label", "cget", "-text"}) : "";
    }
};

TEST_F(SpotTooltipPointerTest, ShowsThePartsTipByThePartsCornerWhileThePointerIsOnIt) {
    const struct {
        int dx, dy;
        std::string text;
        int corner_y;
    } cases[] = {
        {5, 5, "the upper half", 0},
        {6, 7, "the upper half", 0},
        {5, kHeight / 2 + 5, "the lower left", kHeight / 2},
        {kWidth / 2 + 5, kHeight / 2 + 5, "", 0},
        {5, 5, "the upper half", 0},
    };
    for (const auto& c : cases) {
        move_onto_button(c.dx, c.dy);
        EXPECT_EQ(tip_text(), c.text) << c.dx << ", " << c.dy;
        if (!c.text.empty()) {
            EXPECT_EQ(number("rootx", ".b.tooltip"),
                      number("rootx", ".b") + offset(".b", "18.75p"));
            EXPECT_EQ(number("rooty", ".b.tooltip"),
                      number("rooty", ".b") + offset(".b", "15p") + c.corner_y);
        }
    }
    move_outside();
    EXPECT_FALSE(tip_shown());
}

TEST_F(SpotTooltipPointerTest, APressHoldsBackOnlyThePartUnderThePointer) {
    move_onto_button(5, 5);
    ASSERT_EQ(tip_text(), "the upper half");
    press("<ButtonPress-3>");
    EXPECT_FALSE(tip_shown());
    move_onto_button(6, 6);
    EXPECT_FALSE(tip_shown());
    move_onto_button(5, kHeight / 2 + 5);
    EXPECT_EQ(tip_text(), "the lower left");
    move_onto_button(5, 5);
    EXPECT_EQ(tip_text(), "the upper half");

    // Off the part onto one without a tip, and back: the part's tip again.
    press("<ButtonPress-3>");
    move_onto_button(kWidth / 2 + 5, kHeight / 2 + 5);
    EXPECT_FALSE(tip_shown());
    move_onto_button(5, 5);
    EXPECT_EQ(tip_text(), "the upper half");
}

TEST_F(SpotTooltipPointerTest, WithdrawingRemovesTheTipAndHoldsNothingBack) {
    move_onto_button(5, 5);
    ASSERT_TRUE(tip_shown());
    press("<ButtonPress-3>");
    tooltip->withdraw();
    move_onto_button(6, 6);
    EXPECT_EQ(tip_text(), "the upper half");
    tooltip->withdraw();
    EXPECT_FALSE(tip_shown());
    move_onto_button(7, 7);
    EXPECT_EQ(tip_text(), "the upper half");
}

}  // namespace
