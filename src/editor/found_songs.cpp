/*
 * Prepares the songs found in chart folders for adding. mark_songs_already_there matches them
 * against the stored entries by title and artist and unchecks the matches. ids_of_checked then
 * numbers the checked songs from suggest_next_id, and entries_of_checked builds an entry through
 * new_song_entry for each song that got an id.
 */
#include "editor/found_songs.hpp"

#include <set>
#include <string_view>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"

namespace mde::editor {

namespace {

std::optional<std::string_view> text_member(const json::Object& entry, std::string_view key) {
    const json::Value* value = entry.find(key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->as_string();
}

}  // namespace

void mark_songs_already_there(std::vector<FoundSong>& songs, const json::Array& entries) {
    // The set holds views into the entries' strings, so it is used only within this call, while
    // entries lives.
    std::set<std::pair<std::string_view, std::string_view>> stored;
    for (const json::Value& entry : entries) {
        if (!entry.is_object()) {
            continue;
        }
        const auto title = text_member(entry.as_object(), "title");
        const auto artist = text_member(entry.as_object(), "artist");
        if (title && artist) {
            stored.emplace(*title, *artist);
        }
    }
    for (FoundSong& found : songs) {
        // Both texts are compared exactly, case included, and the flag is cleared again for a song
        // that no longer matches.
        found.already_there = stored.contains({found.song.title, found.song.artist});
        if (found.already_there) {
            // A match is only ever unchecked here; a song that matches nothing keeps its checked
            // value.
            found.checked = false;
        }
    }
}

std::vector<std::optional<WholeNumber>> ids_of_checked(const std::vector<FoundSong>& songs,
                                                       const json::Array& entries) {
    std::vector<std::optional<WholeNumber>> ids(songs.size());
    // This throws before any id is given when a stored id cannot be read. With largest id 1012 and
    // the songs checked, unchecked, checked, the ids are 1013, none, 1014.
    WholeNumber next = suggest_next_id(entries);
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (songs[i].checked) {
            ids[i] = next;
            next = next.plus_one();
        }
    }
    return ids;
}

json::Value new_song_entry(const SongFromCharts& song, const WholeNumber& id) {
    json::Object entry = DEFAULT_ENTRY();
    entry.set("song_id", stored_number(id));
    entry.set("title", json::Value(song.title));
    entry.set("title_ascii", json::Value(song.title));
    entry.set("genre", json::Value(song.genre));
    entry.set("artist", json::Value(song.artist));
    for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
        // A level the charts did not give keeps the default entry's value.
        if (song.levels[slot]) {
            entry.set(std::string(CHART_PREFIXES[slot]) + "_level",
                      json::Value(*song.levels[slot]));
        }
    }
    return json::Value(std::move(entry));
}

std::vector<json::Value> entries_of_checked(const std::vector<FoundSong>& songs,
                                            const json::Array& entries) {
    const std::vector<std::optional<WholeNumber>> ids = ids_of_checked(songs, entries);
    std::vector<json::Value> added;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (ids[i]) {
            added.push_back(new_song_entry(songs[i].song, *ids[i]));
        }
    }
    return added;
}

}  // namespace mde::editor
