// Where one chart of a song goes: its slot (SP or DP, and the difficulty
// B, N, H, A or L) and its level, from what its header says.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mde::editor {

// The ten slots in the order of CHART_PREFIXES: SPB .. SPL, DPB .. DPL.
inline constexpr std::size_t SLOT_COUNT = 10;
inline constexpr std::size_t DIFFICULTY_COUNT = 5;

// A title cut before its last bracketed part: "Song [ANOTHER]" is "Song" and
// "ANOTHER". The brackets are [], (), 【】, ［］, （） and a pair of "-" with
// white space before the first. Nothing when the title does not end in one,
// or when nothing stands before or inside it.
struct TrailingBracket {
    std::string_view stem;   // without the white space before the bracket
    std::string_view inner;  // what stands inside
};
std::optional<TrailingBracket> trailing_bracket(std::string_view title);

// The difficulty (0 for B .. 4 for L) that a word in `text` names: BEGINNER;
// NORMAL or LIGHT; HYPER; ANOTHER; LEGGENDARIA, INSANE or BLACK ANOTHER. Any
// letter case, half- or full-width; only whole words count, the first one
// found from the left.
std::optional<std::size_t> difficulty_from_word(std::string_view text);

// Where a chart goes, or why it goes nowhere.
struct ChartSlot {
    std::optional<std::size_t> slot;  // 0 .. 9
    std::string why_none;             // when there is no slot
};

// The side from #PLAYER (3 is DP; 1, 2, 4 or none SP; anything else no
// slot), the difficulty from #DIFFICULTY 1 .. 5, else from a word in the
// title's trailing bracket, else from one in the subtitle.
ChartSlot chart_slot(const std::optional<std::string>& player,
                     const std::optional<std::string>& difficulty,
                     const std::optional<std::string>& title,
                     const std::optional<std::string>& subtitle);

// #PLAYLEVEL as a whole number 0 .. 99; nothing for any other text.
std::optional<int> level_from_text(std::string_view text);

}  // namespace mde::editor
