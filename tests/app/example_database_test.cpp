#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.hpp"
#include "app/app_fixture.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::native_lines;
using mde::testing::read_file;
using mde::testing::write_file;

using ExampleDatabaseTest = AppTest;

std::string example_path() {
    return mde::path_to_utf8(std::filesystem::path(MDE_SOURCE_DIR) / "examples" /
                             "music_data.json");
}

// A newcomer opens the example and saves it: nothing changed, so the bytes
// are the same but for the line ends, which are the platform's own (the
// example is kept with LF), and a backup of the bytes as they were lies beside it.
TEST_F(ExampleDatabaseTest, OpensAndSavesBackByteForByte) {
    const std::string bytes = read_file(example_path());
    ASSERT_FALSE(bytes.empty()) << example_path();
    write_file("music_data.json", bytes);
    start();
    dialogs.paths.push_back("music_data.json");
    app->cmd_open();
    EXPECT_GE(app->document().entries().size(), 12u);
    app->cmd_save();
    EXPECT_TRUE(dialogs.of_kind("error").empty());
    EXPECT_EQ(read_file("music_data.json"), native_lines(bytes));
    int backups = 0;
    for (const auto& item : std::filesystem::directory_iterator(".")) {
        if (item.path().filename().string().rfind("music_data_backup_", 0) == 0) {
            ++backups;
            EXPECT_EQ(read_file(item.path()), bytes);
        }
    }
    EXPECT_EQ(backups, 1);
}

}  // namespace
