/*
 * Checks the arithmetic behind sizing and placing the editor window for Tk: scaling pixel sizes by
 * Tk's scaling, choosing initial and minimum sizes, and reading and writing geometry text.
 * start_placement reuses a remembered Placement when restored_placement accepts it for the
 * monitors now present. Otherwise it centres the initial size on the Area that area_at finds under
 * the pointer. Areas are read as left, top, width and height, and the monitor sets reach into
 * negative coordinates.
 */
#include "editor/window_geometry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

namespace {

using mde::editor::Area;
using mde::editor::Point;
using mde::editor::Size;
using mde::editor::window_sizes;

// Tk's scaling in pixels per point at 96 dots per inch, which scaled_px treats as the unscaled
// case.
constexpr double kAt96Dpi = 96.0 / 72.0;

// A place as Tk's geometry text ("none" for no place), compared and shown whole.
std::string text_of(const std::optional<mde::editor::Placement>& place) {
    return place ? mde::editor::geometry_text(place->size, place->x, place->y) : "none";
}

TEST(ScaledPx, GrowsWithTheDisplay) {
    // Sizes grow in proportion to the scaling over kAt96Dpi, rounded to a whole pixel: 25 at 2.0
    // gives 25 × 1.5 = 37.5, expected as 38, and 8 at 1.0 gives 6.
    const struct {
        int px;
        double scaling;
        int expected;
    } cases[] = {
        {8, kAt96Dpi, 8},  {1200, kAt96Dpi, 1200},
        {1200, 2.0, 1800}, {1200, 2.0 * kAt96Dpi, 2400},
        {25, 2.0, 38},     {8, 1.0, 6},
        {8, 0.0, 8},  // a scaling Tk never reports leaves the size alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::scaled_px(c.px, c.scaling), c.expected)
            << c.px << " at " << c.scaling;
    }
}

TEST(ScaledDistance, InTkPoints) {
    // Pixels become points at three quarters each, written with only the decimals needed and a p
    // suffix, so 25 gives 18.75p and 8 gives 6p.
    const struct {
        int px;
        const char* expected;
    } cases[] = {{8, "6p"}, {0, "0p"}, {2, "1.5p"}, {25, "18.75p"}, {1, "0.75p"}, {-1, "-0.75p"}};
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::scaled_distance(c.px), c.expected) << c.px;
    }
}

TEST(WindowSizes, TheLargerOfTheDesignAndTheContentWithinTheScreen) {
    const Size designed{1200, 720};
    const Size minimum{1000, 640};
    // Each case gives the content's least size and its roomy size. The initial size is the larger
    // of the scaled design and the roomy size, and the minimum is the larger of the scaled minimum
    // and the content, each limited by the screen.
    const struct {
        const char* name;
        Size content;
        Size roomy;
        double scaling;
        Size screen;
        Size initial;
        Size least;
    } cases[] = {
        {"content smaller",
         {900, 600},
         {900, 600},
         kAt96Dpi,
         {1920, 1080},
         {1200, 720},
         {1000, 640}},
        {"content wider",
         {1213, 724},
         {1213, 724},
         kAt96Dpi,
         {1920, 1080},
         {1213, 724},
         {1213, 724}},
        {"list's share",
         {1213, 724},
         {1500, 724},
         kAt96Dpi,
         {1920, 1080},
         {1500, 724},
         {1213, 724}},
        {"150 %", {900, 600}, {900, 600}, 2.0, {2880, 1620}, {1800, 1080}, {1500, 960}},
        {"laptop", {1213, 724}, {1500, 724}, kAt96Dpi, {1366, 728}, {1350, 680}, {1213, 680}},
        {"small screen", {1213, 724}, {1500, 724}, kAt96Dpi, {1024, 600}, {1008, 552}, {1008, 552}},
        {"no screen known", {900, 600}, {900, 600}, kAt96Dpi, {0, 0}, {1200, 720}, {1000, 640}},
    };
    // On the 1366 by 728 laptop screen the initial size is 1350 by 680, which is 16 narrower and
    // 48 lower than the screen, and the 724-high minimum is cut to the same 680. A screen of 0 by
    // 0 sets no limit.
    for (const auto& c : cases) {
        const auto sizes =
            window_sizes(designed, minimum, {c.content, c.roomy}, c.scaling, c.screen);
        EXPECT_EQ(sizes.initial, c.initial) << c.name;
        EXPECT_EQ(sizes.minimum, c.least) << c.name;
    }
}

TEST(ParseGeometry, TakesWhatTkGivesAndNothingElse) {
    // Only the full width x height +x +y form is taken, with a lower-case x, no trailing space,
    // and a negative offset written after its plus; a width of 99999999 is refused too.
    const struct {
        const char* text;
        bool valid;
        int width, height, x, y;
    } cases[] = {
        {"1200x720+10+20", true, 1200, 720, 10, 20},
        {"1200x720+-5+0", true, 1200, 720, -5, 0},
        {"1200x720", false, 0, 0, 0, 0},
        {"1200x720+10", false, 0, 0, 0, 0},
        {"1200x720+10+20 ", false, 0, 0, 0, 0},
        {"x720+10+20", false, 0, 0, 0, 0},
        {"1200X720+10+20", false, 0, 0, 0, 0},
        {"99999999x720+0+0", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto placement = mde::editor::parse_geometry(c.text);
        ASSERT_EQ(placement.has_value(), c.valid) << c.text;
        if (placement) {
            EXPECT_EQ(placement->size, (Size{c.width, c.height})) << c.text;
            EXPECT_EQ(placement->x, c.x) << c.text;
            EXPECT_EQ(placement->y, c.y) << c.text;
        }
    }
}

// The remembered place cases: flush with an edge as Windows reports it, a
// size below today's minimum, mostly on the screen, mostly off it.
TEST(RestoredPlacement, UsedWhenMostOfItIsOnTheScreen) {
    // Sticking out by 4 or 7 pixels leaves the place alone, but a window that is moved back ends
    // 16 past the edge. The window a third beyond the right edge ends at 1120 + 1200 = 2320, and
    // its new x of 736 makes it end at 1936; the one above the top comes to y -16.
    const Area screen[] = {{0, 0, 1920, 1080}};
    // A saved size below the minimum is grown to it before the place is checked, so a window 900
    // wide at x 1020 becomes 1000 wide and moves to 936.
    const Size minimum{1000, 640};
    using P = mde::editor::Placement;
    const struct {
        const char* what;
        P saved;
        std::optional<P> restored;
    } cases[] = {
        {"wholly on the screen", {{1200, 720}, 720, 360}, P{{1200, 720}, 720, 360}},
        {"flush with the left edge", {{1200, 780}, -4, 0}, P{{1200, 780}, -4, 0}},
        {"flush with the right and bottom edges",
         {{1200, 780}, 727, 307},
         P{{1200, 780}, 727, 307}},
        {"below the minimum", {{900, 600}, 30, 20}, P{{1000, 640}, 30, 20}},
        {"below the minimum at the right edge", {{900, 600}, 1020, 20}, P{{1000, 640}, 936, 20}},
        {"larger than the screen", {{2500, 1500}, 0, 0}, P{{1920, 1080}, 0, 0}},
        {"a third beyond the right edge", {{1200, 720}, 1120, 100}, P{{1200, 720}, 736, 100}},
        {"above the top", {{1200, 720}, 100, -200}, P{{1200, 720}, 100, -16}},
        {"mostly beyond the right edge", {{1200, 720}, 1400, 0}, std::nullopt},
        {"on a screen no longer there", {{1200, 720}, 5000, 0}, std::nullopt},
        {"mostly below the bottom", {{1200, 720}, 0, 800}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(mde::editor::restored_placement(c.saved, screen, minimum)),
                  text_of(c.restored))
            << c.what;
    }
}

TEST(CenteredPlacement, LeavesRoomForTheFrameAndStaysOnTheScreen) {
    // Horizontally the window is centred: (1920 - 1200) / 2 = 360. Vertically the 60 for the frame
    // is taken off first: (1080 - 720 - 60) / 2 = 150.
    const auto p = mde::editor::centered_placement({1200, 720}, {0, 0, 1920, 1080}, 60);
    EXPECT_EQ(p.x, 360);
    EXPECT_EQ(p.y, 150);
    // A window as large as the screen starts at its corner.
    const auto full = mde::editor::centered_placement({1024, 600}, {0, 0, 1024, 600}, 60);
    // Centring would give y (600 - 600 - 60) / 2 = -30, which is raised to the area's top.
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    // A work area below a task bar at the top, on a monitor left of the
    // primary one.
    const auto left = mde::editor::centered_placement({1200, 720}, {-1920, 40, 1920, 1040}, 60);
    // The offsets are added to the area's own corner: (1040 - 720 - 60) / 2 = 130 below its top of
    // 40.
    EXPECT_EQ(left.x, -1920 + 360);
    EXPECT_EQ(left.y, 40 + 130);
}

// Two monitors side by side (with task bars), one above the primary, one
// left of it; the pointer on one of them, between them or nowhere near.
constexpr Area kPrimary{0, 0, 1920, 1040};
constexpr Area kRight{1920, 0, 1920, 1040};
constexpr Area kAbove{0, -1080, 1920, 1080};
constexpr Area kLeft{-1280, 0, 1280, 984};

TEST(AreaAt, TheMonitorUnderThePointerOrTheNearest) {
    const Area side_by_side[] = {kPrimary, kRight};
    const Area stacked[] = {kPrimary, kAbove};
    const Area three[] = {kPrimary, kRight, kLeft};
    const Area mirrored[] = {kPrimary, kPrimary};
    // An area includes its left and top edges but not its right and bottom ones, so x 1920 is the
    // second monitor's first column. A pointer on no monitor goes to the nearest one, a mirrored
    // pair gives the first, and an empty list gives an empty Area.
    const struct {
        const char* what;
        std::span<const Area> monitors;
        Point pointer;
        Area expected;
    } cases[] = {
        {"on the primary", side_by_side, {100, 100}, kPrimary},
        {"on the second", side_by_side, {2500, 300}, kRight},
        {"on the second's first column", side_by_side, {1920, 0}, kRight},
        {"on the primary's last column", side_by_side, {1919, 1039}, kPrimary},
        {"on the one above", stacked, {900, -5}, kAbove},
        {"on the one left", three, {-1, 500}, kLeft},
        {"below the task bar of the second", side_by_side, {3000, 1060}, kRight},
        {"far beyond every monitor", three, {99999, -99999}, kRight},
        {"a mirrored monitor", mirrored, {5, 5}, kPrimary},
        {"no monitor", {}, {5, 5}, Area{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::area_at(c.monitors, c.pointer), c.expected) << c.what;
    }
}

TEST(WithinWorkArea, ThePartOfTheMonitorThatWindowsUse) {
    // Two monitors side by side; the desktop's work area spans both.
    constexpr Area kLeftOfTwo{0, 0, 1920, 1080};
    constexpr Area kRightOfTwo{1920, 0, 1920, 1080};
    // The result is the monitor cut to the work area. When the two do not overlap, or the work
    // area is empty, the whole monitor is kept. In the panel case, the right monitor becomes 1920,
    // 24, 1920, 1056.
    const struct {
        const char* what;
        Area monitor;
        Area work_area;
        Area expected;
    } cases[] = {
        {"the whole desktop", kLeftOfTwo, {0, 0, 3840, 1080}, kLeftOfTwo},
        {"a panel along the top", kRightOfTwo, {0, 24, 3840, 1056}, {1920, 24, 1920, 1056}},
        {"a dock along the left", kLeftOfTwo, {64, 0, 3776, 1080}, {64, 0, 1856, 1080}},
        {"a dock along the right", kRightOfTwo, {0, 0, 3776, 1080}, {1920, 0, 1856, 1080}},
        {"a taller monitor below the work area",
         {0, 0, 1920, 1200},
         {0, 0, 3840, 1080},
         {0, 0, 1920, 1080}},
        {"a monitor left of the primary",
         {-1280, 0, 1280, 1024},
         {-1280, 30, 3200, 1010},
         {-1280, 30, 1280, 994}},
        {"a monitor outside the work area", kRightOfTwo, {0, 0, 1920, 1080}, kRightOfTwo},
        {"an empty work area", kLeftOfTwo, {0, 0, 0, 0}, kLeftOfTwo},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::within_work_area(c.monitor, c.work_area), c.expected) << c.what;
    }
}

TEST(RestoredPlacement, UsedWhenMostOfItIsOnTheMonitorsNow) {
    const Size minimum{1000, 640};
    const Area side_by_side[] = {kPrimary, kRight};
    const Area primary_only[] = {kPrimary};
    const Area stacked[] = {kPrimary, kAbove};
    const Area mirrored[] = {kPrimary, kPrimary};
    using P = mde::editor::Placement;
    // Coverage is counted over all monitors together, so a window across two monitors, or wider
    // than one, is kept. A mirrored pair counts once: at x 1400 only 520 of 1200 columns are on
    // it. The window half on the primary, 600 of 1200 columns from x 1320, is still kept and moved
    // back to 736.
    const struct {
        const char* what;
        std::span<const Area> monitors;
        P saved;
        std::optional<P> restored;
    } cases[] = {
        {"wholly on the second", side_by_side, {{1200, 720}, 2200, 100}, P{{1200, 720}, 2200, 100}},
        {"across both", side_by_side, {{1200, 720}, 1500, 100}, P{{1200, 720}, 1500, 100}},
        {"a third beyond the second's right edge",
         side_by_side,
         {{1200, 720}, 3040, 100},
         P{{1200, 720}, 2656, 100}},
        {"wider than one, on both", side_by_side, {{3000, 720}, 400, 0}, P{{3000, 720}, 400, 0}},
        {"on the second, now gone", primary_only, {{1200, 720}, 2200, 100}, std::nullopt},
        {"half on the primary, the second gone",
         primary_only,
         {{1200, 720}, 1320, 100},
         P{{1200, 720}, 736, 100}},
        {"on the one above", stacked, {{1200, 720}, 300, -900}, P{{1200, 720}, 300, -900}},
        {"across the one above and the primary",
         stacked,
         {{1200, 720}, 300, -300},
         P{{1200, 720}, 300, -300}},
        {"on the one above, now gone", primary_only, {{1200, 720}, 300, -900}, std::nullopt},
        {"a mirrored monitor counts once", mirrored, {{1200, 720}, 1400, 0}, std::nullopt},
        {"no monitor", {}, {{1200, 720}, 0, 0}, std::nullopt},
        {"below the minimum on the second",
         side_by_side,
         {{900, 600}, 2900, 20},
         P{{1000, 640}, 2856, 20}},
    };
    // Windows that are moved back end 16 past the desktop's right edge: 3840 - 1200 + 16 = 2656,
    // and 3840 - 1000 + 16 = 2856 for the grown one.
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(mde::editor::restored_placement(c.saved, c.monitors, minimum)),
                  text_of(c.restored))
            << c.what;
    }
}

TEST(StartPlacement, TheRememberedPlaceElseTheMiddleOfTheMonitorUnderThePointer) {
    const mde::editor::WindowSizes sizes{{1200, 720}, {1000, 640}};
    const Area side_by_side[] = {kPrimary, kRight};
    const Area primary_only[] = {kPrimary};
    const Area stacked[] = {kPrimary, kAbove};
    using P = mde::editor::Placement;
    // Without a usable remembered place, the initial size is centred with a 60 frame on the
    // monitor under the pointer. On the second monitor x is 1920 + 360 = 2280; on the one above, y
    // is -1080 + (1080 - 720 - 60) / 2 = -930.
    const struct {
        const char* what;
        std::span<const Area> monitors;
        std::optional<P> remembered;
        Point pointer;
        P expected;
    } cases[] = {
        {"first start, pointer on the primary",
         side_by_side,
         std::nullopt,
         {10, 10},
         P{{1200, 720}, 360, 130}},
        {"first start, pointer on the second",
         side_by_side,
         std::nullopt,
         {2500, 900},
         P{{1200, 720}, 2280, 130}},
        {"first start, pointer on the one above",
         stacked,
         std::nullopt,
         {50, -50},
         P{{1200, 720}, 360, -930}},
        {"remembered on the second, pointer on the primary",
         side_by_side,
         P{{1300, 800}, 2000, 50},
         {10, 10},
         P{{1300, 800}, 2000, 50}},
        {"remembered on a monitor now gone, pointer on the primary",
         primary_only,
         P{{1300, 800}, 2000, 50},
         {10, 10},
         P{{1200, 720}, 360, 130}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            text_of(mde::editor::start_placement(c.remembered, c.monitors, c.pointer, sizes, 60)),
            text_of(c.expected))
            << c.what;
    }
}

TEST(GeometryText, AsTkTakesIt) {
    // Without a place only the size is written, and a negative offset still follows its plus.
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}), "1200x720");
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}, 10, 20), "1200x720+10+20");
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}, -5, 0), "1200x720+-5+0");
}

}  // namespace
