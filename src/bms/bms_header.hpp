// The header of a BMS chart (.bms, .bme, .bml): the title, genre and artist
// from its lines "#TITLE ...", "#GENRE ..." and "#ARTIST ...", and for adding
// whole songs also "#SUBTITLE ...", "#PLAYER ...", "#DIFFICULTY ..." and
// "#PLAYLEVEL ...".
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mde {

struct BmsHeader {
    std::optional<std::string> title, genre, artist;
    // Taken as they stand; what they mean is for the caller to read.
    std::optional<std::string> subtitle, player, difficulty, playlevel;
    // false when the file could not be opened or read; `error` says why
    bool read_ok = true;
    std::string error;
};

// Only the first 500 lines of a chart are looked at.
inline constexpr int BMS_HEADER_LINES = 500;

// No more than this is read of any file, so that a file that is no chart (a
// video, an archive, one huge line) is looked at as if it ended here; a line
// that goes on past it yields nothing. The first 500 lines of a real chart are
// far shorter.
inline constexpr std::size_t BMS_HEADER_READ_LIMIT = std::size_t{4} << 20;

// Reads the chart at `bms_path` (UTF-8, absolute or relative to the working
// directory) as Shift_JIS, or as UTF-8 or UTF-16 when it begins with that
// byte-order mark (the mark is no part of line 1), up to 500 lines, stopping once all three values
// are found; a later line with a tag replaces an earlier value. Never throws: when the path is no
// regular file or cannot be opened or read, logs
// "[WARN] BMS parse failed: <reason>" once and returns what was found before.
BmsHeader parse_bms_header(const std::string& bms_path);

// Reads the chart as parse_bms_header() does, and the title, genre and artist
// come out the same, but it goes on past them for the other four tags, up to
// 500 lines or until all seven are found; a title, genre or artist line after
// the first three were all found changes nothing. Logs nothing: a failure is
// in `read_ok` and `error`.
BmsHeader read_chart_header(const std::string& bms_path);

}  // namespace mde
