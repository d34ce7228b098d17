// The entry form without its window: the twenty texts it holds, the entry
// they were loaded from, the texts held back for their length, whether the
// user changed anything since the load, and each field's own history of
// changes. The window's fields only show it and tell it what was typed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "editor/form_fields.hpp"
#include "editor/text_history.hpp"
#include "json/value.hpp"

namespace mde::editor {

using FormTexts = std::array<std::string, FORM_FIELD_COUNT>;

class FormModel {
  public:
    FormModel();

    // Shows `entry` (an object), which stands at `position` in the entries:
    // each text as shown_form_texts() gives it, the held-back texts kept.
    // The texts count as unchanged; every field's history starts afresh.
    void load(const json::Object& entry, std::size_t position);
    // Shows a new song's texts: the fixed values, with `song_id`.
    void load_new(const std::string& song_id);
    // Shows a new song made like `entry`: its texts, the held-back ones kept,
    // with `song_id`; the texts name no entry.
    void load_copy(const json::Object& entry, const std::string& song_id);
    // The entry the texts came from is gone or has moved: the texts stay,
    // with the texts they hold back, and no longer name an entry.
    void detach() noexcept { source_.reset(); }
    // Drops what was typed since the load: the loaded texts again.
    void revert();

    const FormTexts& texts() const noexcept { return texts_; }
    const std::string& text(std::size_t field) const { return texts_.at(field); }
    // The position of the entry the texts were loaded from.
    std::optional<std::size_t> source() const noexcept { return source_; }
    // Whether any text differs from what was loaded; never before the first
    // load (the fields of a window where nothing was opened hold no song).
    bool changed() const noexcept { return holds_song_ && texts_ != loaded_; }

    // A field's new text as the user made it: a key, a paste, a cut.
    void type(std::size_t field, std::string text, TextHistory::Kind kind = TextHistory::Kind::key);
    // A chart's header: its title goes into title and title_ascii, its genre
    // and artist into theirs; a value the chart lacks changes nothing. Each
    // field changed records one step of its history.
    void import_chart(const std::optional<std::string>& title,
                      const std::optional<std::string>& genre,
                      const std::optional<std::string>& artist);

    // Undo and redo of one field's own changes; false when it has none left.
    bool undo(std::size_t field);
    bool redo(std::size_t field);
    const TextHistory& history(std::size_t field) const { return histories_.at(field); }

    // The whole text a field holds back while it shows the notice for it;
    // nothing when it does not.
    const std::string* held_text(std::size_t field) const;
    // The texts a save reads: each notice that stands for a held-back text
    // replaced by that text.
    FormTexts texts_to_save() const;

  private:
    void set_loaded(const FormTexts& texts);

    FormTexts texts_;
    FormTexts loaded_;
    FormTexts held_;  // the whole text behind each field's notice; empty for none
    std::optional<std::size_t> source_;
    bool holds_song_ = false;
    std::array<TextHistory, FORM_FIELD_COUNT> histories_;
};

}  // namespace mde::editor
