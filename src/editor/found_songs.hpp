// The songs found in chart folders, before they are added: which of them the
// database holds already, which song ids they will get, and their entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/song_from_charts.hpp"
#include "editor/whole_number.hpp"
#include "json/value.hpp"

namespace mde::editor {

struct FoundSong {
    std::string folder;  // the folder's path, UTF-8
    SongFromCharts song;
    // A stored song has the same title and artist: "既にあります".
    bool already_there = false;
    bool checked = true;
};

// Marks, and unchecks, the songs whose title and artist equal those of an
// entry of `entries`. Throws nothing: entries that are no objects, or whose
// title or artist are no texts, match nothing.
void mark_songs_already_there(std::vector<FoundSong>& songs, const json::Array& entries);

// The song id each checked song will get: the next free ids after
// `entries`', one after another in the songs' order; nothing for an
// unchecked song. Throws like suggest_next_id().
std::vector<std::optional<WholeNumber>> ids_of_checked(const std::vector<FoundSong>& songs,
                                                       const json::Array& entries);

// A new song entry: the fixed values of a new song with the id, the title
// (also as title_ascii), genre, artist and the levels that were read.
json::Value new_song_entry(const SongFromCharts& song, const WholeNumber& id);

// The entries of the checked songs, with the ids of ids_of_checked().
std::vector<json::Value> entries_of_checked(const std::vector<FoundSong>& songs,
                                            const json::Array& entries);

}  // namespace mde::editor
