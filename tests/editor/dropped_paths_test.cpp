/*
 * Tests that dropped paths are mended and that each drop target accepts only its own file names.
 * repaired_path turns a path whose characters each stand for one UTF-8 byte back into its text. It
 * leaves a path alone when it holds a character above one byte, or when its bytes are not valid
 * UTF-8. hint_label_takes, drop_area_takes and is_database_path judge the final name's last
 * extension in any letter case.
 */
#include "editor/dropped_paths.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mde::editor::drop_area_takes;
using mde::editor::hint_label_takes;
using mde::editor::repaired_path;

// The UTF-8 bytes of a text, each turned into the character of that number,
// as tkdnd on X11 hands them over.
std::string as_latin1_characters(const std::string& utf8) {
    // Bytes below 0x80 pass unchanged; any other byte becomes the two-byte UTF-8 form of the
    // character with that number, e.g. 0xE6 gives 0xC3 (0xC0 | 3) and 0xA6 (0x80 | 0x26).
    std::string out;
    for (unsigned char byte : utf8) {
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

TEST(RepairedPath, TurnsBytesBackIntoTheirTextAndLeavesOtherPathsAlone) {
    struct Case {
        std::string dropped;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/tmp/plain.bms", "/tmp/plain.bms"},
        {as_latin1_characters("/tmp/曲/譜面.bms"), "/tmp/曲/譜面.bms"},
        {"/tmp/曲.bms", "/tmp/曲.bms"},      // already whole: a character above a byte
        {"/tmp/café.bms", "/tmp/café.bms"},  // é as one character: its byte is no UTF-8
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repaired_path(c.dropped), c.expected) << c.dropped;
    }
}

// The hint label takes only .bms, the drop area .bms, .bme and .bml, and only .json is a database.
// A name without a dot, an extension on a folder ("dir.bms/a.txt") or a trailing extra extension
// ("a.json.bak") counts for none.
TEST(DroppedNames, EachTargetTakesItsOwnExtensionsInAnyCase) {
    struct Case {
        std::string path;
        bool hint_label;
        bool drop_area;
        bool database = false;
    };
    const std::vector<Case> cases = {
        {"a.bms", true, true},           {"SONG.BMS", true, true},
        {"a.bme", false, true},          {"a.BML", false, true},
        {"a.txt", false, false},         {"bms", false, false},
        {"dir.bms/a.txt", false, false}, {"曲.Bms", true, true},
        {"曲.json", false, false, true}, {"DATA.JSON", false, false, true},
        {"a.json.bak", false, false},    {"json", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hint_label_takes(c.path), c.hint_label) << c.path;
        EXPECT_EQ(drop_area_takes(c.path), c.drop_area) << c.path;
        EXPECT_EQ(mde::editor::is_database_path(c.path), c.database) << c.path;
    }
}

}  // namespace
