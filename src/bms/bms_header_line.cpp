/*
 * Tests one decoded chart line against the seven header tags and stores the rest of the line under
 * the first tag it starts with, after trimming both ends of white space. has_title_genre_artist()
 * both closes the first three tags here and tells the header reader when it may stop.
 */
#include "bms/bms_header_line.hpp"

#include <optional>
#include <string>

namespace mde {

namespace {

constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";

bool is_ascii_white_space(char c) {
    // The ranges are tab, LF, VT, FF and CR, then the four separators 0x1C-0x1F, then the blank.
    return (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f') || c == ' ';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty()) {
        if (is_ascii_white_space(text.front())) {
            text.remove_prefix(1);
        } else if (text.starts_with(IDEOGRAPHIC_SPACE)) {
            text.remove_prefix(IDEOGRAPHIC_SPACE.size());
        } else {
            break;
        }
    }
    while (!text.empty()) {
        if (is_ascii_white_space(text.back())) {
            text.remove_suffix(1);
        } else if (text.ends_with(IDEOGRAPHIC_SPACE)) {
            text.remove_suffix(IDEOGRAPHIC_SPACE.size());
        } else {
            break;
        }
    }
    return text;
}

// Case folding of ASCII letters only: no other character may stand in for a
// letter of a tag.
char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_tag(std::string_view line, std::string_view tag) {
    if (line.size() < tag.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (ascii_lower(line[i]) != ascii_lower(tag[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool has_title_genre_artist(const BmsHeader& header) {
    return header.title && header.genre && header.artist;
}

void apply_bms_header_line(std::string_view utf8_line, BmsHeader& header) {
    const std::string_view line = trimmed(utf8_line);
    // Taken before any tag is applied, so the line that completes the three still sets its own
    // value. With title and genre set, an "#ARTIST x" line finds this false and sets the artist.
    const bool first_three_found = has_title_genre_artist(header);
    const struct {
        std::string_view tag;
        std::optional<std::string>& value;
        bool settable;
    } tags[] = {
        {"#TITLE ", header.title, !first_three_found},
        {"#GENRE ", header.genre, !first_three_found},
        {"#ARTIST ", header.artist, !first_three_found},
        {"#SUBTITLE ", header.subtitle, true},
        {"#PLAYER ", header.player, true},
        {"#DIFFICULTY ", header.difficulty, true},
        {"#PLAYLEVEL ", header.playlevel, true},
    };
    for (const auto& [tag, value, settable] : tags) {
        // Every tag ends in a blank, so "#TITLEX y" matches no tag. A bare "#TITLE", trimmed to
        // six characters, is shorter than the seven of "#TITLE " and fails the size test.
        if (starts_with_tag(line, tag)) {
            if (!settable) {
                return;
            }
            // The line is trimmed, so something other than white space follows
            // the blank, and the value is never empty.
            value = std::string(trimmed(line.substr(tag.size())));
            return;
        }
    }
}

}  // namespace mde
