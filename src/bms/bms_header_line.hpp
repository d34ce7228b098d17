// One line of a chart tested against the three header tags.
#pragma once

#include <string_view>

#include "bms/bms_header.hpp"

namespace mde {

// When the trimmed line starts with "#TITLE ", "#GENRE " or "#ARTIST " (ASCII
// letters in any case, then exactly one blank U+0020), sets that value to the
// rest of the line, trimmed again. White space is U+0009-U+000D,
// U+001C-U+001F, U+0020 and U+3000, nothing else. A tag with nothing behind it
// sets nothing.
void apply_bms_header_line(std::string_view utf8_line, BmsHeader& header);

}  // namespace mde
