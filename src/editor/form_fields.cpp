#include "editor/form_fields.hpp"

#include "database/song_entry.hpp"
#include "editor/text_form.hpp"

namespace mde::editor {

const std::array<FormField, FORM_FIELD_COUNT> FORM_FIELDS = {{
    {"song_id", 0, 12, true, false},       {"title", 1, 48, false, false},
    {"title_ascii", 2, 48, false, false},  {"genre", 3, 48, false, false},
    {"artist", 4, 48, false, false},       {"font_idx", 5, 8, true, false},
    {"game_version", 6, 8, true, false},   {"volume", 7, 8, true, false},
    {"bga_filename", 8, 32, false, false}, {"bga_delay", 9, 8, true, false},
    {"SPB_level", 11, 6, true, true},      {"SPN_level", 12, 6, true, true},
    {"SPH_level", 13, 6, true, true},      {"SPA_level", 14, 6, true, true},
    {"SPL_level", 15, 6, true, true},      {"DPB_level", 16, 6, true, true},
    {"DPN_level", 17, 6, true, true},      {"DPH_level", 18, 6, true, true},
    {"DPA_level", 19, 6, true, true},      {"DPL_level", 20, 6, true, true},
}};

std::size_t form_field_index(std::string_view key) {
    for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
        if (FORM_FIELDS[i].key == key) {
            return i;
        }
    }
    return FORM_FIELD_COUNT;
}

std::array<std::string, FORM_FIELD_COUNT> form_texts(const json::Object& entry) {
    std::array<std::string, FORM_FIELD_COUNT> texts;
    for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
        const std::string_view key = FORM_FIELDS[i].key;
        const json::Value* value = entry.find(key);
        texts[i] = text_form(value != nullptr ? *value : DEFAULT_ENTRY().at(key));
    }
    return texts;
}

}  // namespace mde::editor
