// Building a song entry from the form's texts, and the checks a form save
// makes before it changes anything.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form_fields.hpp"
#include "editor/whole_number.hpp"
#include "json/value.hpp"

namespace mde::editor {

// A form that cannot be saved; what() is the message shown to the user.
class FormRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fresh song entry with exactly the 40 known keys in their order: the
// fields' values read in the form's reading order, every other known key its
// fixed value. Text fields are taken exactly as typed; a whole-number field
// empty or of white space only takes its empty-field value. Throws
// FormRefused "{key} に壊れた文字があります。", "{key} は整数で入力してください" or
// "{key} は 0〜99 で入力してください" for the first field that fails, a field's
// broken characters before its number. `texts` are in FORM_FIELDS order.
//
// A broken character is a lone surrogate: Tk holds a character beyond U+FFFF
// as two halves and its cursor can stop between them, so a deletion there
// leaves one half, which the field's text holds in its three-byte form (the
// text is then no well-formed UTF-8). Such a text never reaches an entry.
//
// A field that holds a notice put there for a held-back value
// (held_back_notice()) is refused: "{key} には表示用の文が入っています。" (the
// form hands the held-back text itself to a save; a notice that still stands
// was pasted or typed). With `stored`, the entry that the form was filled
// from: a text past FIELD_TEXT_LIMIT that is the stored value's text form
// keeps the stored value unchanged, unchecked.
json::Object collect_form(const std::array<std::string, FORM_FIELD_COUNT>& texts,
                          const json::Object* stored = nullptr);

// The most characters (code points) a field shows. Tk lays a field's whole
// text out as one line at every keystroke in it, in time that grows faster
// than the text: one key at the end of a 5 MB title took minutes. A stored
// value whose text form is longer is held back: its field shows a notice
// instead, and the form keeps the text for a save while the notice stands.
inline constexpr std::size_t FIELD_TEXT_LIMIT = 10000;

// What the fields show for `entry`, in FORM_FIELDS order: form_texts(), with
// held_back_notice() in place of every text longer than FIELD_TEXT_LIMIT.
std::array<std::string, FORM_FIELD_COUNT> shown_form_texts(const json::Object& entry);

// The notice a field shows for a held-back text of `characters` characters.
std::string held_back_notice(std::size_t characters);
// Whether `text` is such a notice, for any number of characters.
bool is_held_back_notice(std::string_view text);

// The number of characters (code points) of UTF-8 text.
std::size_t character_count(std::string_view text);

// A save refused for required fields that hold nothing but white space.
class RequiredFieldsEmpty : public FormRefused {
  public:
    explicit RequiredFieldsEmpty(std::vector<std::string> keys);
    // The empty fields' keys, in the order title, artist, genre, bga_filename.
    const std::vector<std::string>& keys() const noexcept { return keys_; }

  private:
    std::vector<std::string> keys_;
};

// Throws RequiredFieldsEmpty when title, artist, genre or bga_filename holds
// nothing but white space: "必須項目（title/artist/genre/bga_filename）は空にできません。"
// and a line naming them ("\n空の項目：title, artist").
void check_required_fields(const json::Object& entry);

// The positions, in order, of the entries whose song id equals `id` (an entry
// without one counts as -1). Throws, naming the entry, when a stored song_id
// is no whole number or an element is no object.
std::vector<std::size_t> positions_with_id(const json::Array& entries, const WholeNumber& id);

// The next free song id: 1000 for no entries, else the largest id (missing:
// 0) plus 1. Throws like positions_with_id().
WholeNumber suggest_next_id(const json::Array& entries);

// A whole number as the database file stores it.
json::Value stored_number(const WholeNumber& number);

// A copy of the default entry that then takes every member of `entry`, in
// its order: a known key in its place, any other key at the end.
json::Object merge_with_defaults(const json::Object& entry);

// The stored entry's members in their order, with the value of each key that
// has a field taken from the form's entry. A known key without a field keeps
// its stored value (the form never showed it, so it cannot have changed it);
// a known key the stored entry lacks is appended with the form entry's value,
// which for a key without a field is its fixed value. Foreign keys keep their
// stored values.
json::Object merge_into_stored(const json::Object& stored, const json::Object& form_entry);

}  // namespace mde::editor
