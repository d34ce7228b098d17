#include "editor/form_fields.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using mde::editor::form_field_index;
using mde::editor::FORM_FIELDS;
using mde::editor::form_texts;

std::string shown(const json::Object& entry, std::string_view key) {
    return form_texts(entry)[form_field_index(key)];
}

TEST(FormFields, TwentyFieldsInGridRowsWithTheirWidths) {
    ASSERT_EQ(FORM_FIELDS.size(), 20u);
    EXPECT_EQ(FORM_FIELDS[0].key, "song_id");
    EXPECT_EQ(FORM_FIELDS[0].width, 12);
    EXPECT_EQ(FORM_FIELDS[9].key, "bga_delay");
    EXPECT_EQ(FORM_FIELDS[9].grid_row, 9);
    // The levels stand below the separator in row 10.
    EXPECT_EQ(FORM_FIELDS[10].key, "SPB_level");
    EXPECT_EQ(FORM_FIELDS[10].grid_row, 11);
    EXPECT_EQ(FORM_FIELDS[19].key, "DPL_level");
    EXPECT_EQ(FORM_FIELDS[19].grid_row, 20);
    EXPECT_EQ(form_field_index("texture_title"), mde::editor::FORM_FIELD_COUNT);
}

TEST(FormFields, ShowsTheTextFormOrTheDefaultForAMissingKey) {
    const json::Object empty;
    const json::Object stored{{"song_id", json::Value("007")},
                              {"title", json::Value(" [曲] ")},
                              {"volume", json::Value(1.5)},
                              {"DPA_level", json::Value(nullptr)},
                              {"foreign", json::Value("not shown")}};
    const struct {
        const json::Object& entry;
        std::string key;
        std::string text;
    } cases[] = {
        {empty, "song_id", "0"},   {empty, "volume", "100"},      {empty, "title", ""},
        {empty, "SPB_level", "0"}, {stored, "song_id", "007"},    {stored, "title", " [曲] "},
        {stored, "volume", "1.5"}, {stored, "DPA_level", "null"}, {stored, "artist", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.entry, c.key), c.text) << c.key;
    }
}

}  // namespace
