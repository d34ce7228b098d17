// What the song list's search compares: the search key and each entry's
// lower-cased match text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/listed_members.hpp"
#include "json/value.hpp"

namespace mde::editor {

// The search text without Unicode white space at either end, lower-cased
// (lower_case()). Nothing when the search text holds a broken character (a
// lone surrogate, left when Tk's cursor split a character beyond U+FFFF): such
// a search matches no entry.
std::optional<std::string> search_key(std::string_view search_text);

// Appends the entry's match text, not yet lower-cased: the text forms of its
// song_id, title and artist, each "" where missing, joined by one space.
void append_match_text(std::string& out, const ListedMembers& entry);
void append_match_text(std::string& out, const json::Object& entry);

}  // namespace mde::editor
