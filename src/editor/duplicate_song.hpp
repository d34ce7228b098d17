// The song that a duplicate adds: the form's fields over a copy of the song
// it was made from.
#pragma once

#include "json/value.hpp"

namespace mde::editor {

// A copy of `source` whose members keep their order and values, but for the
// form's twenty fields, which take the values of `form_entry` (a complete
// entry built from the form); the known keys that `source` lacks follow at
// the end with the values `form_entry` gives them. So the duplicate keeps the
// source's other known keys and its foreign keys.
json::Object duplicate_entry(const json::Object& source, const json::Object& form_entry);

}  // namespace mde::editor
