// The song id of an entry of the database's "data" array, by position, with
// errors that name the place ("data[12].song_id: ...").
#pragma once

#include <cstddef>

#include "json/value.hpp"
#include "editor/whole_number.hpp"

namespace mde::editor {

// The entry at `position` of "data" as an object. Throws std::runtime_error,
// for example "data[3] is a whole number, not an object", when it is none.
const json::Object& entry_object(const json::Value& entry, std::size_t position);

// The song_id of the entry at `position`, read by whole_number_from_value(),
// or `missing` when the entry has none: 0 for sorting and the next free id,
// -1 when looking for duplicates or a saved entry's row. Throws as
// entry_object() does, or NotAWholeNumber naming "data[{position}].song_id".
WholeNumber song_id_of(const json::Value& entry, std::size_t position, WholeNumber missing);
// The same for a song_id found already (nullptr where the entry has none).
WholeNumber song_id_of(const json::Value* song_id, std::size_t position, WholeNumber missing);

}  // namespace mde::editor
