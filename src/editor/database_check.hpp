// The check of a database as read: what in its songs the game or a later save
// would trip over, each with a sentence for the user. It only reads; nothing
// it finds is changed behind the user's back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "json/value.hpp"

namespace mde::editor {

enum class FindingKind {
    NotAnObject,       // an element of data that is no object
    MissingKeys,       // known keys missing: the save refuses the database
    MissingSongId,     // no song_id
    UnreadableSongId,  // a song_id that is no whole number by the id rule
    DuplicateSongId,   // a song_id that another entry holds too
    NotWholeNumber,    // a whole-number key holding a fraction, true, null, ...
    LevelOutOfRange,   // a level outside 0 to 99
    EmptyText,         // title, artist, genre or bga_filename empty
    BadAfpData,        // afp_data not an array of ten texts
    TextForNumber,     // a text where a number belongs
    NotAText,          // a number (or another value) where a text belongs
    BrokenCharacter,   // a lone half of a character beyond U+FFFF
};

struct Finding {
    std::size_t position = 0;  // in the database's data array
    FindingKind kind = FindingKind::NotAnObject;
    // The member concerned; empty for the whole element.
    std::string key;
    // What the list shows of the entry: the text forms of its song_id and
    // title (empty where missing), cut short and fit for a window.
    std::string song_id;
    std::string title;
    // What is wrong, in one Japanese sentence.
    std::string message;
};

// Every finding, in file order: by position, and within an entry the entry
// itself first, then its members in the order of the known keys, foreign
// keys last. An id shared by several entries gives each of them a finding
// that names another holder.
std::vector<Finding> check_database(const json::Array& entries);

// How many findings check_database() makes, without describing them: what an
// open tells.
std::size_t count_findings(const json::Array& entries);

}  // namespace mde::editor
