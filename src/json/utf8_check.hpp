// Strict UTF-8 validation of file content: no overlong forms, no encoded
// surrogates, nothing beyond U+10FFFF, no truncated sequences.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace json {

// The offset of the first byte that does not begin a valid UTF-8 sequence
// (or that begins one cut short), or nothing when the whole text is valid.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

}  // namespace json
