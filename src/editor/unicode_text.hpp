// The Unicode services the editor's texts need, over UTF-8: stepping through
// code points, white space and the full lower-case mapping. Texts may hold a
// lone surrogate in its three-byte form (ED A0..BF xx) or a NUL: those are
// ordinary bytes here, never white space, never changed by lower-casing.
#pragma once

#include <unicode/umachine.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace mde::editor {

// The code point that starts at text[at], moving `at` past it; a negative
// value, after a step of at least one byte, where the bytes are not UTF-8.
UChar32 next_code_point(std::string_view text, std::size_t& at);

// `text` without Unicode white space (U+3000 included) at either end.
std::string_view trim_white_space(std::string_view text);
// Whether trim_white_space(text) is empty; reads only up to the first
// character that is no white space.
bool is_white_space_only(std::string_view text);

// The full Unicode lower-case mapping of the root locale ("İ" becomes "i̇",
// "ẞ" becomes "ß"), and nothing more: no width, accent or kana folding.
std::string lower_case(std::string_view text);
// The same into `out`, replacing what it held: a loop over many texts reuses
// one buffer.
void lower_case_into(std::string_view text, std::string& out);

}  // namespace mde::editor
