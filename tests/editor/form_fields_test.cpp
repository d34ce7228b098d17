/*
 * Tests the table of form fields. form_field_index finds each FORM_FIELDS entry at its own
 * position and returns FORM_FIELD_COUNT for a key without a field, whether it is known
 * (texture_title) or foreign. form_texts shows each field's stored value as text, or the default
 * for a missing key.
 */
#include "editor/form_fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/song_entry.hpp"

namespace {

using mde::editor::form_field_index;
using mde::editor::FORM_FIELDS;
using mde::editor::form_texts;

// The text form_texts gives for one field of the entry.
std::string shown(const json::Object& entry, std::string_view key) {
    return form_texts(entry)[form_field_index(key)];
}

// Every field is found by its key, each key is a known key of a song, and
// a known key without a field finds none.
TEST(FormFields, EachFieldIsFoundByItsKnownKey) {
    for (std::size_t i = 0; i < FORM_FIELDS.size(); ++i) {
        EXPECT_EQ(form_field_index(FORM_FIELDS[i].key), i) << FORM_FIELDS[i].key;
        EXPECT_NE(std::find(mde::KEY_ORDER.begin(), mde::KEY_ORDER.end(), FORM_FIELDS[i].key),
                  mde::KEY_ORDER.end())
            << FORM_FIELDS[i].key;
    }
    EXPECT_EQ(form_field_index("texture_title"), mde::editor::FORM_FIELD_COUNT);
    EXPECT_EQ(form_field_index("zz"), mde::editor::FORM_FIELD_COUNT);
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
