// The entry form's twenty fields without their window: which keys they show,
// where, how wide, and the texts they show for a stored entry.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace mde::editor {

struct FormField {
    std::string_view key;  // also the field's label
    int grid_row;
    int width;  // in characters
    bool whole_number;
    bool level;  // one of the ten levels, 0 to 99
};

inline constexpr std::size_t FORM_FIELD_COUNT = 20;

// In grid-row order: the ten main fields (rows 0 to 9), then the ten levels
// (rows 11 to 20, below the separator).
extern const std::array<FormField, FORM_FIELD_COUNT> FORM_FIELDS;

// The index of the field showing `key` in FORM_FIELDS; FORM_FIELD_COUNT when
// no field shows it.
std::size_t form_field_index(std::string_view key);

// What each field shows for `entry`, in FORM_FIELDS order: the text form of
// the entry's value, or of the key's default value when the entry lacks it
// (so song_id shows 0 and volume 100). `entry` must be an object.
std::array<std::string, FORM_FIELD_COUNT> form_texts(const json::Object& entry);

}  // namespace mde::editor
