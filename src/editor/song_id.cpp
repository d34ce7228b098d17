/*
 * Reads the song_id of one entry of "data". An entry that is not an object, or an id that is no
 * whole number, becomes an exception that names its place in the array.
 */
#include "editor/song_id.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/whole_number_reading.hpp"

namespace mde::editor {

const json::Object& entry_object(const json::Value& entry, std::size_t position) {
    // The message uses kind_name() of the value, so the error says what was found instead of an
    // object.
    if (!entry.is_object()) {
        throw std::runtime_error(entry_place(position) + " is " +
                                 std::string(json::kind_name(entry.kind())) + ", not an object");
    }
    return entry.as_object();
}

WholeNumber song_id_of(const json::Value& entry, std::size_t position, WholeNumber missing) {
    return song_id_of(entry_object(entry, position).find("song_id"), position, std::move(missing));
}

WholeNumber song_id_of(const json::Value* song_id, std::size_t position, WholeNumber missing) {
    // An absent song_id is not an error: the caller's `missing` is returned.
    if (song_id == nullptr) {
        return missing;
    }
    if (song_id->is_integer() && song_id->fits_int64()) {
        return WholeNumber(song_id->as_int64());  // the usual case, with no text built
    }
    // Anything else, including integers beyond 64 bits, goes through whole_number_from_value(),
    // which is given the place text for its error.
    return whole_number_from_value(*song_id, entry_place(position) + ".song_id");
}

}  // namespace mde::editor
