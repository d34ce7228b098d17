/*
 * Checks read_command_line against argument lists. No argument gives neither a path nor a refusal,
 * and exactly one argument that is not option-like is taken whole as the path. Two paths, a word
 * starting with a dash, a lone dash or an empty string give no path and a Japanese refusal that
 * carries the usage line; an unknown option is also named in it.
 */
#include "editor/command_line.hpp"

#include <gtest/gtest.h>

namespace {

using mde::editor::read_command_line;

TEST(CommandLine, TakesOnePathOrNothing) {
    EXPECT_FALSE(read_command_line({}).path.has_value());
    EXPECT_FALSE(read_command_line({}).refusal.has_value());
    // These paths include a leading "./" before a dash, non-ASCII text with a space, and
    // backslashes, and each must come back unchanged.
    for (const char* path :
         {"music_data.json", "/home/u/曲 データ.json", "./-odd.json", "C:\\a.json"}) {
        const auto line = read_command_line({path});
        EXPECT_EQ(line.path, std::optional<std::string>(path));
        EXPECT_FALSE(line.refusal.has_value()) << path;
    }
}

TEST(CommandLine, RefusesAnythingElseInJapanese) {
    const std::vector<std::vector<std::string>> refused = {
        {"a.json", "b.json"}, {"--help"}, {"-v"}, {"-"}, {""}};
    for (const auto& args : refused) {
        const auto line = read_command_line(args);
        EXPECT_FALSE(line.path.has_value());
        ASSERT_TRUE(line.refusal.has_value());
        EXPECT_NE(line.refusal->find("使い方: music-data-editor [ファイル.json]"),
                  std::string::npos)
            << *line.refusal;
    }
    EXPECT_NE(read_command_line({"--help"}).refusal->find("オプション「--help」はありません。"),
              std::string::npos);
}

}  // namespace
