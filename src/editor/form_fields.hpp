// The entry form's twenty fields without their window: the one table of the
// keys they show, where, how wide, in which order a save reads them, and
// their tooltips; and the texts they show for a stored entry.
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
    bool level;        // one of the ten levels, 0 to 99
    int reading_rank;  // a save reads the fields in this order and reports the first it refuses
    std::string_view tooltip;
};

inline constexpr std::size_t FORM_FIELD_COUNT = 20;

// In grid-row order, which is also the order the keyboard's Tab walks: the
// ten main fields (rows 0 to 9), then the ten levels (rows 11 to 20, below
// the separator).
extern const std::array<FormField, FORM_FIELD_COUNT> FORM_FIELDS;

// The indexes into FORM_FIELDS in reading order (reading_rank).
const std::array<std::size_t, FORM_FIELD_COUNT>& form_reading_order();

// The index of the field showing `key` in FORM_FIELDS; FORM_FIELD_COUNT when
// no field shows it.
std::size_t form_field_index(std::string_view key);

// What each field shows for `entry`, in FORM_FIELDS order: the text form of
// the entry's value, or of the key's default value when the entry lacks it
// (so song_id shows 0 and volume 100). `entry` must be an object.
std::array<std::string, FORM_FIELD_COUNT> form_texts(const json::Object& entry);

}  // namespace mde::editor
