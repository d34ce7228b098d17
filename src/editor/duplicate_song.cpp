/*
 * Builds a duplicated song in one pass over KEY_ORDER, laying the form's entry over a copy of the
 * source.
 */
#include "editor/duplicate_song.hpp"

#include "database/song_entry.hpp"
#include "editor/form_fields.hpp"

namespace mde::editor {

json::Object duplicate_entry(const json::Object& source, const json::Object& form_entry) {
    json::Object duplicate = source;
    for (std::string_view key : KEY_ORDER) {
        // form_field_index gives FORM_FIELD_COUNT for a key no field shows, so a hidden key is
        // only filled when the source lacks it.
        const bool shown = form_field_index(key) < FORM_FIELD_COUNT;
        if (shown || !duplicate.contains(key)) {
            duplicate.set(key, form_entry.at(key));
        }
    }
    return duplicate;
}

}  // namespace mde::editor
