// ヘルプ → 使い方 (F1) shows how the editor is used in a window of its own;
// every key of the menus is listed there, in the README and in the Windows
// zip's 使い方.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/usage_text.hpp"
#include "support/paths.hpp"

namespace {

using mde::testing::AppTest;

// The name is UTF-8: on Windows a path made from narrow text would read it in
// the ANSI code page and miss 使い方.txt.
std::string source_file(std::string_view relative) {
    std::ifstream in(std::filesystem::path(MDE_SOURCE_DIR) / mde::path_from_utf8(relative),
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UsageTest : public AppTest {
  protected:
    void press(const std::string& widget, const std::string& sequence) {
        tk.call({"focus", "-force", widget});
        tk.call({"update"});
        tk.call({"event", "generate", widget, sequence});
        tk.process_events();
    }

    // The accelerator texts of every command entry of the menus.
    std::vector<std::string> accelerators() {
        std::vector<std::string> keys;
        const mde::WidgetPaths& p = app->paths;
        for (const std::string* menu :
             {&p.file_menu, &p.edit_menu, &p.help_menu, &p.field_menu, &p.row_menu}) {
            const int last = std::stoi(tk.call({*menu, "index", "end"}));
            for (int i = 0; i <= last; ++i) {
                if (tk.call({*menu, "type", std::to_string(i)}) == "command") {
                    const std::string key =
                        tk.call({*menu, "entrycget", std::to_string(i), "-accelerator"});
                    if (!key.empty()) {
                        keys.push_back(key);
                    }
                }
            }
        }
        return keys;
    }
};

TEST_F(UsageTest, F1ShowsTheUsageInAWindowOfItsOwnOnce) {
    start();
    EXPECT_EQ(tk.call({app->paths.menubar, "entrycget", "end", "-label"}), "ヘルプ(H)");
    EXPECT_EQ(tk.call({app->paths.help_menu, "entrycget", "0", "-label"}), "使い方(H)");
    EXPECT_EQ(tk.call({app->paths.help_menu, "entrycget", "0", "-accelerator"}), "F1");
    press(app->paths.search_entry, "<F1>");
    const std::string& window = app->paths.usage_window;
    ASSERT_EQ(tk.call({"winfo", "exists", window}), "1");
    EXPECT_EQ(tk.call({"wm", "title", window}), "使い方");
    EXPECT_EQ(tk.call({app->paths.usage_text, "get", "1.0", "end-1c"}), mde::USAGE_TEXT);
    EXPECT_EQ(tk.call({app->paths.usage_text, "cget", "-state"}), "disabled");
    // Asked again: the same window, not a second one.
    tk.call({app->paths.help_menu, "invoke", "0"});
    EXPECT_EQ(tk.call({"winfo", "children", "."}).find(".usage#"), std::string::npos);
    tk.call({window + ".close", "invoke"});
    EXPECT_EQ(tk.call({"winfo", "exists", window}), "0");
}

TEST_F(UsageTest, EveryKeyIsListedInTheUsageTheReadmeAndTheZipsText) {
    start();
    const std::vector<std::string> keys = accelerators();
    ASSERT_GE(keys.size(), 8u);
    const struct {
        const char* where;
        std::string text;
    } documents[] = {{"使い方", mde::USAGE_TEXT},
                     {"README.md", source_file("README.md")},
                     {"使い方.txt", source_file("packaging/windows/使い方.txt")}};
    for (const auto& document : documents) {
        for (const std::string& key : keys) {
            EXPECT_NE(document.text.find(key), std::string::npos) << document.where << ": " << key;
        }
        for (const char* key : {"Ctrl+F", "Ctrl+N", "Esc", "Delete", "Tab", "右クリック"}) {
            EXPECT_NE(document.text.find(key), std::string::npos) << document.where << ": " << key;
        }
    }
}

}  // namespace
