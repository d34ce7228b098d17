/*
 * Builds undoable SongEdits that touch many entries at once. Each edit is one ManyUpdatesEdit
 * whose per-entry UpdateEdits either replace a member in place or append members after the entry's
 * own. bulk_change_value reads typed text through the form's own collect_form and
 * check_required_fields, so a bulk change accepts what the form would. An edit that would change
 * nothing comes back as nothing.
 */
#include "editor/bulk_edits.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"
#include "editor/form_fields.hpp"

namespace mde::editor {

std::optional<SongEdit> fill_missing_keys_edit(const json::Array& entries) {
    ManyUpdatesEdit many;
    many.description = "足りないキーの補完";
    for (std::size_t position = 0; position < entries.size(); ++position) {
        if (!entries[position].is_object()) {
            continue;
        }
        const json::Object& entry = entries[position].as_object();
        UpdateEdit update;
        update.position = position;
        // This count is taken before anything is appended. Appended members follow in
        // DEFAULT_ENTRY's order, the order this loop walks it.
        update.members_before = static_cast<std::uint32_t>(entry.size());
        for (const json::Member& fixed : DEFAULT_ENTRY()) {
            if (!entry.contains(fixed.key())) {
                update.appended.push_back(fixed);
            }
        }
        if (!update.appended.empty()) {
            many.updates.push_back(std::move(update));
        }
    }
    if (many.updates.empty()) {
        return std::nullopt;
    }
    return SongEdit{std::move(many), false};
}

std::vector<std::string_view> bulk_change_keys() {
    std::vector<std::string_view> keys;
    for (const FormField& field : FORM_FIELDS) {
        if (field.key != "song_id") {
            keys.push_back(field.key);
        }
    }
    return keys;
}

json::Value bulk_change_value(std::string_view key, const std::string& text) {
    const std::size_t index = form_field_index(key);
    if (index == FORM_FIELD_COUNT || key == "song_id") {
        throw std::invalid_argument("no bulk change for " + std::string(key));
    }
    // The form as it would stand for a song that it keeps, with the one field
    // typed: the form's own reading and checks then judge that field alone.
    std::array<std::string, FORM_FIELD_COUNT> texts = form_texts(json::Object{});
    // A blank required field would make check_required_fields throw on a field the user never
    // typed, so each one gets a placeholder. If `key` is one of these fields, the typed text
    // overwrites its placeholder below, and an empty one is still refused.
    for (std::string_view required : {"title", "artist", "genre", "bga_filename"}) {
        texts[form_field_index(required)] = "-";
    }
    texts[index] = text;
    const json::Object entry = collect_form(texts);
    check_required_fields(entry);
    return entry.at(key);
}

std::optional<SongEdit> set_value_edit(const json::Array& entries,
                                       std::span<const std::size_t> positions, std::string_view key,
                                       const json::Value& value) {
    ManyUpdatesEdit many;
    many.description = "一括変更（" + std::to_string(positions.size()) + "曲）";
    many.updates.reserve(positions.size());
    const json::Name name(key);
    for (const std::size_t position : positions) {
        const json::Object& entry = entries.at(position).as_object();
        UpdateEdit update;
        update.position = position;
        update.members_before = static_cast<std::uint32_t>(entry.size());
        bool found = false;
        // A linear search by stored name; only the first member with that name is changed.
        for (std::uint32_t m = 0; m < entry.size(); ++m) {
            if (entry[m].name == name) {
                found = true;
                // An entry that already holds an equal value records no change and adds no update.
                // The description's count can therefore be larger than the number of updates.
                if (!(entry[m].value == value)) {
                    update.changed.push_back({m, value});
                }
                break;
            }
        }
        if (!found) {
            update.appended.push_back({name, value});
        }
        if (!update.changed.empty() || !update.appended.empty()) {
            many.updates.push_back(std::move(update));
        }
    }
    if (many.updates.empty()) {
        return std::nullopt;
    }
    return SongEdit{std::move(many), false};
}

}  // namespace mde::editor
