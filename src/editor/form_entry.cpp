/*
 * Turns the form's twenty texts into a song entry and makes the checks a save needs, including
 * which entries carry an id and which id comes next. collect_form starts from DEFAULT_ENTRY and
 * fills each field in reading order through field_value. A text past FIELD_TEXT_LIMIT that matches
 * the stored value is not read; kept_long_value hands that value back instead. A standing notice
 * is refused before either. check_required_fields then runs on the finished entry.
 */
#include "editor/form_entry.hpp"

#include <optional>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/memory_hints.hpp"
#include "editor/song_id.hpp"
#include "editor/text_form.hpp"
#include "editor/unicode_text.hpp"
#include "editor/whole_number_reading.hpp"
#include "support/utf8.hpp"

namespace mde::editor {

std::size_t character_count(std::string_view text) {
    return utf8_character_count(text);
}

namespace {

// The required keys, in the order RequiredFieldsEmpty reports them.
constexpr std::string_view kRequired[] = {"title", "artist", "genre", "bga_filename"};

json::Value field_value(const FormField& field, const std::string& text) {
    // Checked first, so a whole-number field with a broken character is reported as broken, not as
    // no number.
    if (!is_utf8(text)) {
        throw FormRefused(std::string(field.key) + " に壊れた文字があります。");
    }
    // Text fields are kept verbatim, white space included; only whole-number fields are trimmed.
    if (!field.whole_number) {
        return json::Value(text);
    }
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) {
        // A cleared whole-number field takes the default entry's value for its key instead of
        // being refused.
        return DEFAULT_ENTRY().at(field.key);
    }
    WholeNumber number;
    try {
        number = whole_number_from_text(trimmed);
    } catch (const NotAWholeNumber&) {
        throw FormRefused(std::string(field.key) + " は整数で入力してください");
    }
    // Only level fields are bounded: "100" is refused in SPN_level but passes in volume.
    if (field.level && (number < WholeNumber(0) || number > WholeNumber(99))) {
        throw FormRefused(std::string(field.key) + " は 0〜99 で入力してください");
    }
    return stored_number(number);
}

constexpr std::string_view kNoticeStart = "（長すぎるため表示しません：";

// The stored value a field keeps: a text past the field's limit can only
// have come from the stored value itself (the form held it back), and the
// value is kept as it is, of whatever kind it is.
const json::Value* kept_long_value(std::string_view key, const std::string& text,
                                   const json::Object* stored) {
    // A text within the limit is always read anew; with no stored entry, as for a new song,
    // nothing can be kept.
    if (stored == nullptr || character_count(text) <= FIELD_TEXT_LIMIT) {
        return nullptr;
    }
    const json::Value* value = stored->find(key);
    // Only an exact match with the stored value's text form counts; after one more typed
    // character, the long text is read like any other field.
    if (value == nullptr || text_form(*value) != text) {
        return nullptr;
    }
    return value;
}

}  // namespace

std::string held_back_notice(std::size_t characters) {
    return std::string(kNoticeStart) + std::to_string(characters) +
           "文字。この欄を変えなければ元のまま保存されます）";
}

bool is_held_back_notice(std::string_view text) {
    if (!text.starts_with(kNoticeStart)) {
        return false;
    }
    std::size_t characters = 0;
    std::size_t digits = 0;
    for (const char c : text.substr(kNoticeStart.size())) {
        // At most 19 digits are read, and the largest of them, 9,999,999,999,999,999,999, still
        // fits a 64-bit size_t, so the count cannot overflow there.
        if (c < '0' || c > '9' || digits == 19) {
            break;
        }
        characters = characters * 10 + static_cast<std::size_t>(c - '0');
        ++digits;
    }
    // Rebuilding the notice from the count and comparing it whole rejects leading zeros and
    // trailing text: digits "012" give 12, and the rebuilt notice holds "12", so it does not
    // match.
    return digits > 0 && text == held_back_notice(characters);
}

std::array<std::string, FORM_FIELD_COUNT> shown_form_texts(const json::Object& entry) {
    std::array<std::string, FORM_FIELD_COUNT> texts = form_texts(entry);
    for (std::string& text : texts) {
        const std::size_t characters = character_count(text);
        if (characters > FIELD_TEXT_LIMIT) {
            text = held_back_notice(characters);
        }
    }
    return texts;
}

json::Value stored_number(const WholeNumber& number) {
    // Numbers in int64 range are stored as plain integers; larger ones keep their exact digits.
    if (number.fits_int64()) {
        return json::Value(number.as_int64());
    }
    return json::Value::integer_from_digits(number.text());
}

json::Object collect_form(const std::array<std::string, FORM_FIELD_COUNT>& texts,
                          const json::Object* stored) {
    json::Object entry = DEFAULT_ENTRY();
    // Each field_value throw ends the loop, so reading order decides which field's error is the
    // one reported.
    for (const std::size_t index : form_reading_order()) {
        const std::string_view key = FORM_FIELDS[index].key;
        // Checked before kept_long_value, so a notice is refused even when a stored entry is
        // given.
        if (is_held_back_notice(texts[index])) {
            throw FormRefused(std::string(key) + " には表示用の文が入っています。");
        }
        if (const json::Value* kept = kept_long_value(key, texts[index], stored)) {
            entry.set(key, *kept);
        } else {
            entry.set(key, field_value(FORM_FIELDS[index], texts[index]));
        }
    }
    return entry;
}

namespace {

std::string required_fields_message(const std::vector<std::string>& keys) {
    std::string message =
        "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        message += (i == 0 ? "" : ", ") + keys[i];
    }
    return message;
}

}  // namespace

RequiredFieldsEmpty::RequiredFieldsEmpty(std::vector<std::string> keys)
    : FormRefused(required_fields_message(keys)), keys_(std::move(keys)) {}

void check_required_fields(const json::Object& entry) {
    std::vector<std::string> empty;
    for (std::string_view key : kRequired) {
        const json::Value* value = entry.find(key);
        // A missing key or a value that is no text counts as empty, as does a text of white space
        // only.
        if (value == nullptr || !value->is_string() ||
            trim_white_space(value->as_string()).empty()) {
            empty.emplace_back(key);
        }
    }
    if (!empty.empty()) {
        throw RequiredFieldsEmpty(std::move(empty));
    }
}

std::vector<std::size_t> positions_with_id(const json::Array& entries, const WholeNumber& id) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A missing song_id reads as -1, so a search for -1 also returns every entry without one.
        if (song_id_of(entries[i], i, WholeNumber(-1)) == id) {
            positions.push_back(i);
        }
    }
    return positions;
}

WholeNumber suggest_next_id(const json::Array& entries) {
    if (entries.empty()) {
        // With no entries, ids start at 1000.
        return WholeNumber(1000);
    }
    // Every entry is read, in batches whose reads are asked for ahead: the
    // label is updated whenever the entries change, 100,000 of them at an
    // open. The ids are read in order, so the first bad one is the one named.
    std::optional<WholeNumber> largest;
    // The first three callbacks each prefetch one level deeper for an index: the array element,
    // the object it holds, and the object's first member. The last callback reads the id.
    in_batches(
        entries.size(), [&](std::size_t i) { prefetch(&entries[i]); },
        [&](std::size_t i) {
            if (entries[i].is_object()) {
                prefetch(&entries[i].as_object());
            }
        },
        [&](std::size_t i) {
            if (entries[i].is_object() && !entries[i].as_object().empty()) {
                prefetch(&entries[i].as_object()[0]);
            }
        },
        [&](std::size_t i) {
            // A missing song_id counts as 0: ids 5, none and 12 give 12, and so a suggestion of
            // 13.
            WholeNumber id = song_id_of(entries[i], i, WholeNumber(0));
            if (!largest || id > *largest) {
                largest = std::move(id);
            }
        });
    // The array is not empty here, and the first entry read sets largest, so it holds a value.
    return largest->plus_one();
}

json::Object merge_with_defaults(const json::Object& entry) {
    json::Object merged = DEFAULT_ENTRY();
    for (const json::Member& member : entry) {
        merged.set(member.key(), member.value);
    }
    return merged;
}

json::Object merge_into_stored(const json::Object& stored, const json::Object& form_entry) {
    json::Object merged = stored;
    for (std::string_view key : KEY_ORDER) {
        const json::Value* value = form_entry.find(key);
        // A key the form entry lacks leaves the stored member as it is.
        if (value == nullptr) {
            continue;
        }
        const bool has_field = form_field_index(key) != FORM_FIELD_COUNT;
        // A field's key always takes the form's value. A known key without a field is only
        // appended when the stored entry lacks it.
        if (has_field || stored.find(key) == nullptr) {
            merged.set(key, *value);
        }
    }
    return merged;
}

}  // namespace mde::editor
