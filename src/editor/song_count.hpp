// The count beside the search field.
#pragma once

#include <cstddef>
#include <string>

namespace mde::editor {

// A whole number with a comma between each group of three digits: "100,000".
std::string with_thousands(std::size_t n);

// "{shown}曲 / 全{total}曲": the rows the search shows and the songs in all.
std::string song_count_text(std::size_t shown, std::size_t total);

}  // namespace mde::editor
