// Texts held to a number of characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mde::editor {

// The most characters that 検索 holds: a longer search text is cut, as every
// key would otherwise match it against every song.
inline constexpr std::size_t kSearchCharacters = 1000;

// The first `limit` characters of the UTF-8 `text` (a character's bytes
// kept together), or nothing when it has no more than that.
std::optional<std::string> cut_to_characters(std::string_view text, std::size_t limit);

}  // namespace mde::editor
