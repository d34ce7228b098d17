/*
 * Defines the forty known song-entry keys in file order and builds a default entry that holds each
 * key with its default value. DEFAULT_ENTRY builds that object on its first call and then returns
 * the same one to every caller. is_known_key searches the same table.
 */
#include "database/song_entry.hpp"

#include <algorithm>

namespace mde {

// make_default_entry appends members in this order, so the default entry's members follow it. A
// list with more names than KNOWN_KEY_COUNT would not compile.
const std::array<std::string_view, KNOWN_KEY_COUNT> KEY_ORDER = {
    "song_id",       "title",          "title_ascii",   "genre",         "artist",
    "texture_title", "texture_artist", "texture_genre", "texture_load",  "texture_list",
    "font_idx",      "game_version",   "other_folder",  "bemani_folder", "splittable_diff",
    "SPB_level",     "SPN_level",      "SPH_level",     "SPA_level",     "SPL_level",
    "DPB_level",     "DPN_level",      "DPH_level",     "DPA_level",     "DPL_level",
    "volume",        "SPB_ident",      "SPN_ident",     "SPH_ident",     "SPA_ident",
    "SPL_ident",     "DPB_ident",      "DPN_ident",     "DPH_ident",     "DPA_ident",
    "DPL_ident",     "bga_filename",   "bga_delay",     "afp_flag",      "afp_data",
};

const std::array<std::string_view, 10> CHART_PREFIXES = {"SPB", "SPN", "SPH", "SPA", "SPL",
                                                         "DPB", "DPN", "DPH", "DPA", "DPL"};

namespace {

// The tests run in order, so a text key or afp_data is matched before the _ident suffix test. Any
// key left unmatched, every _level key included, gets 0.
json::Value default_value(std::string_view key) {
    if (key == "title" || key == "title_ascii" || key == "genre" || key == "artist" ||
        key == "bga_filename") {
        return json::Value("");
    }
    if (key == "afp_data") {
        return json::Value(json::Array(10, json::Value("")));
    }
    if (key == "splittable_diff") {
        return json::Value(1);
    }
    if (key == "volume") {
        return json::Value(100);
    }
    if (key.ends_with("_ident")) {
        return json::Value(48);
    }
    return json::Value(0);
}

json::Object make_default_entry() {
    json::Object entry;
    entry.reserve(KNOWN_KEY_COUNT);
    for (std::string_view key : KEY_ORDER) {
        entry.append(key, default_value(key));
    }
    return entry;
}

}  // namespace

const json::Object& DEFAULT_ENTRY() {
    static const json::Object entry = make_default_entry();
    return entry;
}

bool is_known_key(std::string_view key) {
    return std::find(KEY_ORDER.begin(), KEY_ORDER.end(), key) != KEY_ORDER.end();
}

std::string entry_place(std::size_t position) {
    return "data[" + std::to_string(position) + "]";
}

}  // namespace mde
