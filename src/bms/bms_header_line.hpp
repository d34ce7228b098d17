// One line of a chart tested against the header tags.
#pragma once

#include <string_view>

#include "bms/bms_header.hpp"

namespace mde {

// When the trimmed line starts with "#TITLE ", "#GENRE ", "#ARTIST ",
// "#SUBTITLE ", "#PLAYER ", "#DIFFICULTY " or "#PLAYLEVEL " (ASCII letters in
// any case, then exactly one blank U+0020), sets that value to the rest of the
// line, trimmed again. White space is U+0009-U+000D, U+001C-U+001F, U+0020 and
// U+3000, nothing else. A tag with nothing behind it sets nothing. Once the
// title, genre and artist are all there, their lines set nothing: the chart
// import stops reading at that point, and the other tags read on.
void apply_bms_header_line(std::string_view utf8_line, BmsHeader& header);

// Whether the title, genre and artist are all there.
bool has_title_genre_artist(const BmsHeader& header);

}  // namespace mde
