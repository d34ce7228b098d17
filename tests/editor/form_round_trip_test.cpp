// A database in the editor's own layout, every song saved through the form
// (once unchanged, once with a change and once changed back), is written byte
// for byte as it was read: the form keeps every value it does not show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "database/database_file.hpp"
#include "editor/document.hpp"
#include "editor/form_entry.hpp"
#include "json/reader.hpp"
#include "support/work_dir.hpp"

namespace {

using mde::editor::form_field_index;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game song with every hidden key away from its fixed value, a song with a
// foreign key, and one with a big id and a text beyond U+FFFF (its other
// keys at their fixed values).
constexpr const char* kSongs = R"([
 {"song_id": 1001, "title": "曲", "title_ascii": "KYOKU", "genre": "g", "artist": "a",
  "texture_title": 104, "texture_artist": 204, "texture_genre": 304, "texture_load": 404,
  "texture_list": 504, "font_idx": 1, "game_version": 3, "other_folder": 2, "bemani_folder": 1,
  "splittable_diff": 0, "SPB_level": 1, "SPN_level": 2, "SPH_level": 3, "SPA_level": 4,
  "SPL_level": 5, "DPB_level": 6, "DPN_level": 7, "DPH_level": 8, "DPA_level": 9,
  "DPL_level": 10, "volume": 90, "SPB_ident": 50, "SPN_ident": 51, "SPH_ident": 52,
  "SPA_ident": 53, "SPL_ident": 54, "DPB_ident": 55, "DPN_ident": 56, "DPH_ident": 57,
  "DPA_ident": 58, "DPL_ident": 59, "bga_filename": "bga", "bga_delay": -5, "afp_flag": 1,
  "afp_data": ["afp2", "", "x", "", "", "", "", "", "", "y"], "foreign": {"k": [1, "v"]}},
 {"song_id": 123456789012345678901234567890, "title": "🎵 t", "genre": "g", "artist": "a",
  "bga_filename": "b"}
])";

TEST(FormRoundTrip, SongsSavedThroughTheFormAreWrittenByteForByte) {
    mde::testing::TempDir dir;
    const std::string original = dir.file("original.json");
    const std::string saved = dir.file("saved.json");
    const json::Value parsed = json::parse(kSongs);
    json::Array songs;
    for (const json::Value& song : parsed.as_array()) {
        songs.push_back(json::Value(mde::editor::merge_with_defaults(song.as_object())));
    }
    mde::write_json(original, json::Value(32), songs);

    json::Value database = mde::read_json(original);
    mde::editor::Document document;
    document.replace(original, std::move(database.as_object().at("data_ver")),
                     std::move(database.as_object().at("data").as_array()));
    for (std::size_t i = 0; i < document.entries().size(); ++i) {
        const auto texts = mde::editor::shown_form_texts(document.entries()[i].as_object());
        EXPECT_FALSE(document.plan_form_save(texts, i).has_value()) << i;
        auto changed = texts;
        changed[form_field_index("volume")] = "7";
        document.commit(*document.plan_form_save(changed, i));
        document.commit(*document.plan_form_save(texts, i));
    }
    mde::write_json(saved, document.data_ver(), document.entries());
    EXPECT_EQ(bytes_of(saved), bytes_of(original));
}

}  // namespace
