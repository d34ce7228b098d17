// Titles and file names come from outside; none of them may ever run as Tcl.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"

namespace {

using namespace std::string_literals;
using mde::testing::AppTest;
using mde::testing::database_text;
using mde::testing::read_file;
using mde::testing::song;
using mde::testing::write_file;

using SafetyTest = AppTest;

// Each text holds characters that Tcl or Tk would treat as syntax or substitute: brackets, braces,
// quotes, a dollar sign, a backslash, a semicolon and a percent sequence. Two of them would create
// a file named pwned if run as script, which is why every test checks that no such file exists at
// its end.
const std::vector<std::string> kHostile = {
    "[exec touch pwned]", "{", "}", "\"", "$x", "\\", "a b; exec touch pwned", "%D",
};

TEST_F(SafetyTest, HostileTitlesSurviveOpenAndSaveUnchanged) {
    json::Array songs;
    int id = 1000;
    for (const std::string& title : kHostile) {
        songs.push_back(song(id++, title));
    }
    songs.push_back(song(id++, "絵文字🎵"));
    // The s suffix makes a std::string that keeps the embedded NUL; a plain literal would end the
    // text at it.
    songs.push_back(song(id++, "nul\0inside"s));
    const std::string bytes = database_text(songs);
    write_file("music_data.json", bytes);
    start();
    // The open dialog's queued answer is the path cmd_open receives.
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    app->cmd_save();
    // Comparing whole bytes means any escaping, quoting or dropped character from open through
    // save shows as a difference.
    EXPECT_EQ(read_file("music_data.json"), bytes);
    EXPECT_TRUE(dialogs.of_kind("error").empty());
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SafetyTest, HostileFileNamesAreOpenedSavedAndRememberedUnchanged) {
    std::vector<std::string> names;
    for (const std::string& text : kHostile) {
#ifdef _WIN32
        // Backslash and double quote cannot appear in Windows file names, so those two texts are
        // skipped there.
        if (text.find_first_of("\\\"") != std::string::npos) {  // not in Windows file names
            continue;
        }
#endif
        names.push_back(text + ".json");
    }
    names.push_back("曲🎵.json");
    start();
    for (const std::string& name : names) {
        const std::string bytes = database_text({song(1000, name)});
        write_file(name, bytes);
        dialogs.paths.push_back(name);
        app->cmd_open();
        EXPECT_EQ(app->document().path(), name);
        app->cmd_save();
        EXPECT_EQ(read_file(name), bytes) << name;
        EXPECT_EQ(app->document().path(), name);
        // The log line must carry the name as given, with no quoting or escaping added around it.
        EXPECT_EQ(log_messages().back(), "[INFO] saved: " + name);
    }
    EXPECT_TRUE(dialogs.of_kind("error").empty());
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SafetyTest, HostileTextsPassThroughTheStatusLineUnchanged) {
    start();
    std::vector<std::string> texts = kHostile;
    texts.push_back("絵文字🎵");
    texts.push_back("nul\0inside"s);
    for (const std::string& text : texts) {
        app->status(text);
        EXPECT_EQ(shown_text(app->paths.status_label), text);
        EXPECT_EQ(app->status_var.get(), text);
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SafetyTest, AHostileLastJsonIsReopenedAsAPlainPath) {
    const std::string name = "[exec touch pwned].json";
    write_file(name, database_text({song(1000, "曲")}));
    // start() reopens the file named by last_json, so the hostile name must be taken as a plain
    // path and the document must end up open under it.
    write_file("config.json", "{\"last_json\": \"[exec touch pwned].json\"}");
    start();
    EXPECT_EQ(app->document().path(), name);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
