// The window's place and the divider are kept in config.json: restored when
// most of the window is on the screen, a broken value ignored with a warning, and written
// back after the user resizes the window, keeping the file's other members.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/monitors.hpp"
#include "editor/window_geometry.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "support/tk/text.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::write_file;

class WindowPlaceTest : public AppTest {
  protected:
    void start_with_config(const std::string& config) {
        write_file("config.json", config);
        start();
        tk.call({"update"});
    }
    bool logged(const std::string& message) {
        const std::vector<std::string> messages = log_messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    // The work area of the test display's one monitor, as the editor sees it.
    mde::editor::Area only_monitor() {
        const std::vector<mde::editor::Area> monitors = mde::monitor_work_areas(tk);
        EXPECT_EQ(monitors.size(), 1u);
        EXPECT_GE(monitors.at(0).width, 1600);
        EXPECT_GE(monitors.at(0).height, 1000 - 48);
        return monitors.at(0);
    }
    // Runs the event loop long enough for a pending write of the settings.
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
        while (std::chrono::steady_clock::now() < until) {
            tk.process_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

TEST_F(WindowPlaceTest, ARememberedPlaceThatFitsIsRestored) {
    start_with_config(R"({"window_geometry": "1400x850+20+30", "divider": 300})");
    EXPECT_EQ(tk.call({"wm", "geometry", "."}), "1400x850+20+30");
    EXPECT_EQ(tk.call({app->paths.main_pane, "sashpos", "0"}), "300");
}

// Places as they come back from the settings: flush with a screen edge as
// Windows reports it, below today's minimum size (raised to it), partly
// beyond the right edge (moved in). The test display is one monitor of at
// least 1600x1000 (Windows' may be larger: its windows must fit the screen).
struct RememberedPlace {
    const char* geometry;
    int width, height, x, y;
};

class RememberedPlaceTest : public WindowPlaceTest,
                            public ::testing::WithParamInterface<RememberedPlace> {};

TEST_P(RememberedPlaceTest, IsUsedWhenMostOfTheWindowIsOnTheScreen) {
    const RememberedPlace& c = GetParam();
    start_with_config(std::string(R"({"window_geometry": ")") + c.geometry + "\"}");
    const std::vector<std::string> minimum = tk::split_list(tk.call({"wm", "minsize", "."}));
    const int width = std::max(c.width, std::stoi(minimum.at(0)));
    const int height = std::max(c.height, std::stoi(minimum.at(1)));
    const mde::editor::Area screen = only_monitor();
    const int x = std::min(c.x, screen.x + screen.width - width + mde::editor::EDGE_SLACK);
    EXPECT_EQ(tk.call({"wm", "geometry", "."}),
              mde::editor::geometry_text({width, height}, x, c.y));
}

INSTANTIATE_TEST_SUITE_P(WindowPlace, RememberedPlaceTest,
                         ::testing::Values(RememberedPlace{"1200x780+-4+0", 1200, 780, -4, 0},
                                           RememberedPlace{"1100x700+30+20", 1100, 700, 30, 20},
                                           RememberedPlace{"900x500+900+40", 900, 500, 900, 40},
                                           RememberedPlace{"1400x850+20+30", 1400, 850, 20, 30}));

TEST_F(WindowPlaceTest, WithoutARememberedPlaceTheWindowStandsInTheMiddleOfTheScreen) {
    start_with_config("{}");
    const auto place = mde::editor::parse_geometry(tk.call({"wm", "geometry", "."}));
    ASSERT_TRUE(place.has_value());
    const mde::editor::Area screen = only_monitor();
    EXPECT_NEAR(place->x, screen.x + (screen.width - place->size.width) / 2, 1);
    EXPECT_GT(place->y, screen.y);
    EXPECT_LE(place->y + place->size.height, screen.y + screen.height);
    EXPECT_EQ(tk.call({"wm", "state", "."}), "normal");
}

struct UnusedPlace {
    const char* config;
    std::vector<std::string> warnings;
};

class UnusedPlaceTest : public WindowPlaceTest,
                        public ::testing::WithParamInterface<UnusedPlace> {};

TEST_P(UnusedPlaceTest, IsIgnored) {
    start_with_config(GetParam().config);
    EXPECT_NE(tk.call({"wm", "geometry", "."}).substr(0, 9), "1400x850+");
    const int width = std::stoi(tk.call({"winfo", "width", app->paths.main_pane}));
    const int divider = std::stoi(tk.call({app->paths.main_pane, "sashpos", "0"}));
    EXPECT_LT(divider, width / 2);
    for (const std::string& warning : GetParam().warnings) {
        EXPECT_TRUE(logged(warning)) << warning;
    }
    if (GetParam().warnings.empty()) {
        EXPECT_EQ(log_messages(), std::vector<std::string>{"[INFO] App started"});
    }
}

// Off the screen, not text, no geometry, no whole number of pixels.
INSTANTIATE_TEST_SUITE_P(
    WindowPlace, UnusedPlaceTest,
    ::testing::Values(
        UnusedPlace{R"({"window_geometry": "1400x850+5000+0", "divider": 99999})", {}},
        UnusedPlace{R"({"window_geometry": "big", "divider": "wide"})",
                    {"[WARN] config load failed: window_geometry \"big\" is not WxH+X+Y",
                     "[WARN] config load failed: divider is not a whole number of pixels"}},
        UnusedPlace{R"({"window_geometry": 3, "divider": -4})",
                    {"[WARN] config load failed: window_geometry is a whole number, not text",
                     "[WARN] config load failed: divider is not a whole number of pixels"}}));

TEST_F(WindowPlaceTest, AResizedWindowIsWrittenBackWithTheOtherMembers) {
    start_with_config(R"({"theme": "dark", "window_geometry": "big"})");
    tk.call({"wm", "geometry", ".", "1450x860+10+10"});
    app->search_var.set("x");
    settle();
    const json::Value cfg = json::parse_file("config.json");
    const json::Object& members = cfg.as_object();
    ASSERT_NE(members.find("window_geometry"), nullptr);
    EXPECT_EQ(members.find("window_geometry")->as_string(), "1450x860+10+10");
    ASSERT_NE(members.find("divider"), nullptr);
    EXPECT_EQ(std::to_string(members.find("divider")->as_int64()),
              tk.call({app->paths.main_pane, "sashpos", "0"}));
    ASSERT_NE(members.find("window_maximized"), nullptr);
    EXPECT_FALSE(members.find("window_maximized")->as_bool());
    ASSERT_NE(members.find("list_column"), nullptr);
    EXPECT_EQ(std::to_string(members.find("list_column")->as_int64()),
              tk.call({app->paths.listbox, "column", "artist", "-width"}));
    ASSERT_NE(members.find("theme"), nullptr);
    EXPECT_EQ(members.find("theme")->as_string(), "dark");
    // The search and the sort choice are not kept.
    EXPECT_EQ(members.size(), 5u);
}

// Moving and resizing the window, and releasing the dividers, make no new
// Tcl commands: the table of commands would grow for as long as the editor
// runs.
TEST_F(WindowPlaceTest, MovesAndResizesMakeNoNewCommands) {
    start_with_config("{}");
    const auto commands = [this] { return tk::split_list(tk.call({"info", "commands"})).size(); };
    const std::size_t before = commands();
    const std::string width = tk.call({"winfo", "width", "."});
    const std::string height = tk.call({"winfo", "height", "."});
    for (int i = 0; i < 1000; ++i) {
        tk.call({"event", "generate", ".", "<Configure>", "-x", std::to_string(i % 50), "-y", "20",
                 "-width", width, "-height", height});
    }
    for (int i = 0; i < 100; ++i) {
        tk.call({"event", "generate", app->paths.main_pane, "<ButtonRelease-1>"});
        tk.call({"event", "generate", app->paths.listbox, "<ButtonRelease-1>"});
    }
    tk.process_events();
    EXPECT_EQ(commands(), before);
    // The place is still written.
    tk.call({"wm", "geometry", ".", "1450x860+10+10"});
    settle();
    const json::Value cfg = json::parse_file("config.json");
    ASSERT_NE(cfg.as_object().find("window_geometry"), nullptr);
    EXPECT_EQ(cfg.as_object().find("window_geometry")->as_string(), "1450x860+10+10");
}

// The divider between the list's two columns comes back where it was left.
TEST_F(WindowPlaceTest, TheListsColumnDividerIsRestored) {
    start_with_config(
        R"({"window_geometry": "1400x850+20+30", "divider": 400, "list_column": 150})");
    EXPECT_EQ(tk.call({app->paths.listbox, "column", "artist", "-width"}), "150");
    EXPECT_EQ(tk.call({app->paths.listbox, "heading", "artist", "-text"}), "アーティスト");
}

}  // namespace
