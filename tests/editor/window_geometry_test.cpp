#include "editor/window_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using mde::editor::Size;
using mde::editor::window_sizes;

constexpr double kAt96Dpi = 96.0 / 72.0;

TEST(ScaledPx, GrowsWithTheDisplay) {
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
    for (const auto& c : cases) {
        const auto sizes =
            window_sizes(designed, minimum, {c.content, c.roomy}, c.scaling, c.screen);
        EXPECT_EQ(sizes.initial, c.initial) << c.name;
        EXPECT_EQ(sizes.minimum, c.least) << c.name;
    }
}

TEST(ParseGeometry, TakesWhatTkGivesAndNothingElse) {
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

TEST(FitsScreen, WhollyOnTheScreenAndNotBelowTheMinimum) {
    const Size screen{1920, 1080};
    const Size minimum{1000, 640};
    const struct {
        mde::editor::Placement placement;
        bool fits;
    } cases[] = {
        {{{1200, 720}, 0, 0}, true},    {{{1200, 720}, 720, 360}, true},
        {{{1200, 720}, 721, 0}, false}, {{{1200, 720}, -1, 0}, false},
        {{{1200, 720}, 0, 361}, false}, {{{900, 720}, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::fits_screen(c.placement, screen, minimum), c.fits)
            << mde::editor::geometry_text(c.placement.size, c.placement.x, c.placement.y);
    }
}

TEST(GeometryText, AsTkTakesIt) {
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}), "1200x720");
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}, 10, 20), "1200x720+10+20");
    EXPECT_EQ(mde::editor::geometry_text({1200, 720}, -5, 0), "1200x720+-5+0");
}

}  // namespace
