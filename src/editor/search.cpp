/*
 * Builds both sides of the song list's search. search_key() turns away text that is not valid
 * UTF-8, then trims it and lower-cases it. append_match_text() writes the text forms of song_id,
 * title and artist, joined by spaces.
 */
#include "editor/search.hpp"

#include "editor/text_form.hpp"
#include "editor/unicode_text.hpp"
#include "support/utf8.hpp"

namespace mde::editor {

namespace {

void append_if_present(std::string& out, const json::Value* value) {
    // A missing member adds nothing but keeps its space, so an entry holding only a title gives "
    // Title ".
    if (value != nullptr) {
        append_text_form(out, *value);
    }
}

}  // namespace

std::optional<std::string> search_key(std::string_view search_text) {
    if (!is_utf8(search_text)) {
        return std::nullopt;
    }
    return lower_case(trim_white_space(search_text));
}

void append_match_text(std::string& out, const ListedMembers& entry) {
    append_if_present(out, entry.song_id);
    out += ' ';
    append_if_present(out, entry.title);
    out += ' ';
    append_if_present(out, entry.artist);
}

void append_match_text(std::string& out, const json::Object& entry) {
    append_match_text(out, listed_members(entry));
}

}  // namespace mde::editor
