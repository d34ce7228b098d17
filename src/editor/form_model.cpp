/*
 * Keeps the form's state apart from the window. load, load_new and load_copy all end in
 * set_loaded, which makes the given texts both the current and the loaded ones and clears every
 * history. A text past FIELD_TEXT_LIMIT is shown as a notice while held_ keeps it whole;
 * texts_to_save swaps it back in while its field still equals what was loaded. Each change,
 * whether from the user, import_chart or revert, passes through type, which records one history
 * step.
 */
#include "editor/form_model.hpp"

#include <utility>

#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"

namespace mde::editor {

FormModel::FormModel() = default;

void FormModel::set_loaded(const FormTexts& texts) {
    texts_ = texts;
    loaded_ = texts;
    holds_song_ = true;
    // Clearing the histories keeps undo from reaching the texts of an earlier song.
    for (TextHistory& history : histories_) {
        history.clear();
    }
}

void FormModel::load(const json::Object& entry, std::size_t position) {
    const FormTexts whole = form_texts(entry);
    FormTexts shown = whole;
    for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
        const std::size_t characters = character_count(whole[i]);
        if (characters > FIELD_TEXT_LIMIT) {
            shown[i] = held_back_notice(characters);
            // Every field's held_ slot is rewritten, so nothing held from the previous song
            // remains.
            held_[i] = whole[i];
        } else {
            held_[i].clear();
        }
    }
    set_loaded(shown);
    source_ = position;
}

void FormModel::load_new(const std::string& song_id) {
    FormTexts texts = form_texts(DEFAULT_ENTRY());
    texts[form_field_index("song_id")] = song_id;
    for (std::string& held : held_) {
        held.clear();
    }
    set_loaded(texts);
    source_.reset();
}

void FormModel::load_copy(const json::Object& entry, const std::string& song_id) {
    // The position given to load is dropped: source_ is reset below, so the copy names no entry.
    load(entry, 0);
    const std::size_t id_field = form_field_index("song_id");
    // Without this, a long stored song_id would stay held and, since the texts still equal
    // loaded_, would replace the new id at save time.
    held_[id_field].clear();
    texts_[id_field] = song_id;
    // loaded_ takes the new id as well, so the copy counts as unchanged until the user types.
    loaded_[id_field] = song_id;
    source_.reset();
}

void FormModel::revert() {
    for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
        // Going through type makes each changed field's revert one undoable step; an unchanged
        // field records nothing.
        type(i, loaded_[i], TextHistory::Kind::whole);
    }
}

void FormModel::type(std::size_t field, std::string text, TextHistory::Kind kind) {
    std::string& current = texts_.at(field);
    // An unchanged text records no history step.
    if (current == text) {
        return;
    }
    histories_[field].record(current, text, kind);
    current = std::move(text);
}

void FormModel::import_chart(const std::optional<std::string>& title,
                             const std::optional<std::string>& genre,
                             const std::optional<std::string>& artist) {
    const auto put = [this](std::string_view key, const std::optional<std::string>& text) {
        if (text) {
            type(form_field_index(key), *text, TextHistory::Kind::whole);
        }
    };
    put("title", title);
    put("title_ascii", title);
    put("genre", genre);
    put("artist", artist);
}

bool FormModel::undo(std::size_t field) {
    TextHistory& history = histories_.at(field);
    if (!history.can_undo()) {
        return false;
    }
    texts_[field] = history.undo(texts_[field]);
    return true;
}

bool FormModel::redo(std::size_t field) {
    TextHistory& history = histories_.at(field);
    if (!history.can_redo()) {
        return false;
    }
    texts_[field] = history.redo(texts_[field]);
    return true;
}

const std::string* FormModel::held_text(std::size_t field) const {
    // Once the field is edited away from its notice, the held text no longer applies; typing the
    // exact notice back makes it apply again.
    if (held_.at(field).empty() || texts_[field] != loaded_[field]) {
        return nullptr;
    }
    return &held_[field];
}

FormTexts FormModel::texts_to_save() const {
    FormTexts texts = texts_;
    for (std::size_t i = 0; i < FORM_FIELD_COUNT; ++i) {
        if (const std::string* held = held_text(i)) {
            texts[i] = *held;
        }
    }
    return texts;
}

}  // namespace mde::editor
