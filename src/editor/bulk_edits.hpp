// Changes of many songs at once, each one undoable change: the known keys
// that entries lack filled in, and one field set to one value on the songs
// the list shows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/song_edit.hpp"
#include "json/value.hpp"

namespace mde::editor {

// Every object entry that lacks known keys gets them with their fixed values,
// behind its own members in the order of the known keys, as a form save adds
// them. Elements that are no object stay as they are. Nothing when no entry
// lacks a key.
std::optional<SongEdit> fill_missing_keys_edit(const json::Array& entries);

// The form's fields that a bulk change offers, in the form's order: every
// whole-number and text field but song_id.
std::vector<std::string_view> bulk_change_keys();

// The value `text` gives `key` (one of bulk_change_keys()), read and checked
// as the form reads and checks that field. Throws FormRefused with the form's
// message: "{key} は整数で入力してください", "{key} は 0〜99 で入力してください",
// the required fields' message for an empty title, artist, genre or
// bga_filename.
json::Value bulk_change_value(std::string_view key, const std::string& text);

// Sets `key` to `value` on each entry at `positions` (objects, each position
// once) that does not hold that value already: in its place, or at the end
// where the entry lacks the key. Described as "一括変更（N曲）", N counting
// every position. Nothing when every entry holds the value.
std::optional<SongEdit> set_value_edit(const json::Array& entries,
                                       std::span<const std::size_t> positions, std::string_view key,
                                       const json::Value& value);

}  // namespace mde::editor
