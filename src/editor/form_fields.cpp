/*
 * Holds the form's one field table and derives from it the reading order, a key's field index and
 * the text each field shows for an entry. form_reading_order inverts the reading_rank column once.
 * form_texts fills each field from the entry, or from DEFAULT_ENTRY where the entry lacks the key.
 */
#include "editor/form_fields.hpp"

#include "database/song_entry.hpp"
#include "editor/text_form.hpp"

namespace mde::editor {

// Each row gives the key, grid row, width, whole-number flag, level flag, reading rank and
// tooltip. Grid row 10 is left free for the separator. The ranks must be 0 to 19, each used once;
// volume, bga_filename and bga_delay take ranks 17 to 19, so they are read after the ten levels.
const std::array<FormField, FORM_FIELD_COUNT> FORM_FIELDS = {{
    {"song_id", 0, 12, true, false, 0, "曲ID（重複禁止）"},
    {"title", 1, 48, false, false, 1, "曲名（日本語あり）"},
    {"title_ascii", 2, 48, false, false, 2, "セグなどに表示されるため半角"},
    {"genre", 3, 48, false, false, 3, "ジャンル名"},
    {"artist", 4, 48, false, false, 4, "アーティスト名"},
    {"font_idx", 5, 8, true, false, 5, "フォントインデックス（標準0だが0だと全角は文字化けする）"},
    {"game_version", 6, 8, true, false, 6, "収録バージョン番号 0=1st,1=sbst 2以降はそのまま"},
    {"volume", 7, 8, true, false, 17, "音量（0-255?とりあえず80くらいにする）"},
    {"bga_filename", 8, 32, false, false, 18, "BGAファイル名（拡張子なし,対応拡張子wmv,mp4）"},
    {"bga_delay", 9, 8, true, false, 19, "BGA遅延（負数で早く再生）"},
    {"SPB_level", 11, 6, true, true, 7, "SPB_level の難易度（1～12,0で非表示）"},
    {"SPN_level", 12, 6, true, true, 8, "SPN_level の難易度（1～12,0で非表示）"},
    {"SPH_level", 13, 6, true, true, 9, "SPH_level の難易度（1～12,0で非表示）"},
    {"SPA_level", 14, 6, true, true, 10, "SPA_level の難易度（1～12,0で非表示）"},
    {"SPL_level", 15, 6, true, true, 11, "SPL_level の難易度（1～12,0で非表示）"},
    {"DPB_level", 16, 6, true, true, 12, "DPB_level の難易度（1～12,0で非表示）"},
    {"DPN_level", 17, 6, true, true, 13, "DPN_level の難易度（1～12,0で非表示）"},
    {"DPH_level", 18, 6, true, true, 14, "DPH_level の難易度（1～12,0で非表示）"},
    {"DPA_level", 19, 6, true, true, 15, "DPA_level の難易度（1～12,0で非表示）"},
    {"DPL_level", 20, 6, true, true, 16, "DPL_level の難易度（1～12,0で非表示）"},
}};

const std::array<std::size_t, FORM_FIELD_COUNT>& form_reading_order() {
    // Built on the first call and then kept. Each field index is put at the slot its rank names,
    // so volume (index 7, rank 17) gives order[17] = 7.
    static const std::array<std::size_t, FORM_FIELD_COUNT> order = [] {
        std::array<std::size_t, FORM_FIELD_COUNT> indexes{};
        for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
            indexes[static_cast<std::size_t>(FORM_FIELDS[i].reading_rank)] = i;
        }
        return indexes;
    }();
    return order;
}

std::size_t form_field_index(std::string_view key) {
    // A linear search over the twenty keys; the first match wins.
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
