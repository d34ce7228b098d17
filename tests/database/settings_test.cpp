/*
 * Tests the settings functions that read and rewrite config.json, checks which warnings they write
 * to app.log, and tests the pure list helper recent_with. The fixture tests run inside a work
 * directory, write config.json by hand and call the functions under test. They then compare the
 * rewritten file with line ends read as "\n", and compare the log messages with their time stamps
 * cut off.
 */
#include "database/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/work_dir.hpp"

namespace {

using mde::testing::read_file;
using mde::testing::write_file;

// A text file's content with the platform's line ends read as "\n".
std::string text_of(const std::string& path) {
    std::string text = read_file(path);
    // Dropping every '\r' lets a file written with CR LF line ends match expectations written with
    // "\n" only.
    std::erase(text, '\r');
    return text;
}

// The log's messages, without their time stamps.
std::vector<std::string> log_messages() {
    std::vector<std::string> messages;
    // A missing log counts as no messages, so a test that expects no warnings passes whether or
    // not the log was ever created.
    if (!std::filesystem::exists("app.log")) {
        return messages;
    }
    const std::string log = text_of("app.log");
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        // Each line is taken to start with a 20-character time stamp, which is skipped. A trailing
        // "\n" ends the loop with start equal to the size, so it adds no empty message.
        messages.push_back(log.substr(start + 20, end - start - 20));
        start = end + 1;
    }
    return messages;
}

class Settings : public ::testing::Test {
  protected:
    // The tests name config.json and app.log by relative path, so they act in the directory this
    // member holds for the test's lifetime.
    mde::testing::ScopedWorkDir work_dir;
};

TEST_F(Settings, RememberingTheLastDatabaseKeepsEveryOtherMemberInPlace) {
    struct Case {
        std::string before;
        std::string after;
    };
    // An empty "before" means no file at all. Each expected text is indented by two spaces, keeps
    // the members in their original order, and replaces last_json where it stood or adds it at the
    // end.
    const std::vector<Case> cases = {
        {"", "{\n  \"last_json\": \"new.json\"\n}"},
        {"{\"a\": 1, \"last_json\": \"old.json\", \"z\": [true]}",
         "{\n  \"a\": 1,\n  \"last_json\": \"new.json\",\n  \"z\": [\n    true\n  ]\n}"},
        {"{\"a\": \"x\"}", "{\n  \"a\": \"x\",\n  \"last_json\": \"new.json\"\n}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Only config.json is reset per case; app.log is kept, so the final check proves that none
        // of the three cases warned.
        std::filesystem::remove("config.json");
        if (!c.before.empty()) {
            write_file("config.json", c.before);
        }
        mde::remember_last_json("new.json");
        EXPECT_EQ(text_of("config.json"), c.after);
    }
    EXPECT_EQ(log_messages(), std::vector<std::string>{});
}

TEST_F(Settings, TheLastDatabaseIsReadOnlyWhenItIsText) {
    struct Case {
        std::string file;  // empty: no file
        std::optional<std::string> last_json;
        std::vector<std::string> log;
    };
    // Only a text value comes back. A missing file or missing key gives nullopt silently, while a
    // wrong type or a non-object top level gives nullopt and one warning.
    const std::vector<Case> cases = {
        {"", std::nullopt, {}},
        {"{\"last_json\": \"a.json\"}", "a.json", {}},
        {"{\"other\": 1}", std::nullopt, {}},
        {"{\"last_json\": 3}",
         std::nullopt,
         {"[WARN] config load failed: last_json is a whole number, not text"}},
        {"[]",
         std::nullopt,
         {"[WARN] config load failed: config.json holds an array, not an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove("config.json");
        // Removing the log per case makes log_messages show only this case's warnings.
        std::filesystem::remove("app.log");
        if (!c.file.empty()) {
            write_file("config.json", c.file);
        }
        EXPECT_EQ(mde::configured_last_json(), c.last_json);
        EXPECT_EQ(log_messages(), c.log);
    }
}

// The broken file is copied byte for byte (read_file keeps any CR) before a fresh object replaces
// it, and two warnings are logged in that order.
TEST_F(Settings, AnUnreadableFileIsKeptBesideBeforeItIsReplaced) {
    write_file("config.json", "{not json");
    mde::remember_last_json("new.json");
    EXPECT_EQ(read_file("config.json.unreadable"), "{not json");
    EXPECT_EQ(text_of("config.json"), "{\n  \"last_json\": \"new.json\"\n}");
    const std::vector<std::string> log = log_messages();
    ASSERT_EQ(log.size(), 2u);
    // Only the prefix is checked, since the rest of this message is the parser's own text.
    EXPECT_EQ(log[0].rfind("[WARN] config load failed: ", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "[WARN] config.json could not be read; kept as config.json.unreadable");
}

// The path goes to the front, every earlier copy of it is dropped, and the list is cut to eight.
// For example, "9" before 1..8 gives nine entries, so "8" falls off; "8" before 1..8 is just moved
// to the front.
TEST(RecentWith, PutsThePathFirstOnceAndKeepsEight) {
    using List = std::vector<std::string>;
    const struct {
        List before;
        std::string path;
        List after;
    } cases[] = {
        {{}, "a.json", {"a.json"}},
        {{"a.json", "b.json"}, "b.json", {"b.json", "a.json"}},
        {{"a.json", "b.json", "a.json"}, "a.json", {"a.json", "b.json"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::recent_with(c.before, c.path), c.after) << c.path;
    }
}

TEST_F(Settings, RememberingADatabaseKeepsItFirstInTheRecentFiles) {
    // The non-text 3 is dropped from recent_json, "new.json" moves to the front, and last_json,
    // which is absent, is added after "z".
    write_file("config.json", R"({"recent_json": ["old.json", 3, "new.json"], "z": 1})");
    mde::remember_database("new.json");
    EXPECT_EQ(text_of("config.json"),
              "{\n  \"recent_json\": [\n    \"new.json\",\n    \"old.json\"\n  ],\n  \"z\": 1,\n"
              "  \"last_json\": \"new.json\"\n}");
    EXPECT_EQ(mde::configured_recent_json(), (std::vector<std::string>{"new.json", "old.json"}));
    // A text where an array belongs yields an empty list plus a warning; back() expects at least
    // one logged line.
    write_file("config.json", R"({"recent_json": "old.json"})");
    EXPECT_EQ(mde::configured_recent_json(), std::vector<std::string>{});
    EXPECT_EQ(log_messages().back(),
              "[WARN] config load failed: recent_json is a text, not an array");
}

}  // namespace
