// Documents and form texts that the document's tests start from.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "editor/document.hpp"
#include "editor/form_entry.hpp"
#include "editor/form_fields.hpp"
#include "json/reader.hpp"

namespace mde::testing {

// A document as a file of these entries would give it.
inline editor::Document document_of(std::string_view entries) {
    editor::Document document;
    document.replace("music_data.json", json::Value(32), json::parse(entries).as_array());
    return document;
}

// The form's texts for a complete song.
inline std::array<std::string, editor::FORM_FIELD_COUNT> song_form(int song_id,
                                                                   const std::string& title) {
    auto texts = editor::form_texts(json::Object{});
    texts[editor::form_field_index("song_id")] = std::to_string(song_id);
    texts[editor::form_field_index("title")] = title;
    texts[editor::form_field_index("artist")] = "a";
    texts[editor::form_field_index("genre")] = "g";
    texts[editor::form_field_index("bga_filename")] = "b";
    return texts;
}

}  // namespace mde::testing
