/*
 * Works out which of the ten chart slots a chart's header points to, and reads its level.
 * chart_slot takes the side from #PLAYER and the difficulty from #DIFFICULTY. It then falls back
 * to a word in the title's trailing bracket, then to a word in the subtitle. When none of these
 * gives a difficulty, it returns a Japanese reason instead of a slot. small_number reads numbers
 * through whole_number_from_text and turns NotAWholeNumber into nothing.
 */
#include "editor/chart_slot.hpp"

#include <array>
#include <exception>
#include <vector>

#include "editor/unicode_text.hpp"
#include "editor/whole_number_reading.hpp"

namespace mde::editor {

namespace {

struct BracketPair {
    std::string_view open, close;
};
// The pairs are tried in this order, and the first one whose closing part ends the title and whose
// opening part stands before it wins. For example, "Song (x) [HYPER]" gives the inner text
// "HYPER".
constexpr std::array<BracketPair, 6> kBrackets = {{
    {"[", "]"},
    {"(", ")"},
    {"\u3010", "\u3011"},  // 【】
    {"\uFF3B", "\uFF3D"},  // ［］
    {"\uFF08", "\uFF09"},  // （）
    {"-", "-"},
}};

// A whole number from a tag's text; nothing when it is none.
std::optional<std::int64_t> small_number(std::string_view text) {
    try {
        const WholeNumber number = whole_number_from_text(text);
        if (number.fits_int64()) {
            return number.as_int64();
        }
    } catch (const NotAWholeNumber&) {
    }
    return std::nullopt;
}

// The words of `text`: runs of ASCII letters and digits, full-width ones
// taken as half-width, upper-cased; everything else separates them.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t at = 0; at < text.size();) {
        UChar32 c = next_code_point(text, at);
        // Full-width ASCII forms lie 0xFEE0 above their ASCII letters, so "Ａ" (U+FF21) becomes
        // "A". Any other character, multi-byte ones included, ends the current word.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c -= 0xFEE0;
        }
        if (c >= 'a' && c <= 'z') {
            c -= 'a' - 'A';
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            word += static_cast<char>(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

std::optional<TrailingBracket> trailing_bracket(std::string_view title) {
    const std::string_view text = trim_white_space(title);
    for (const BracketPair& pair : kBrackets) {
        if (!text.ends_with(pair.close)) {
            continue;
        }
        const std::string_view before_close = text.substr(0, text.size() - pair.close.size());
        // rfind takes the last opening part before the close. For "Song -HYPER-", the dash at
        // offset 5 gives inner "HYPER", head "Song " and stem "Song".
        const std::size_t open_at = before_close.rfind(pair.open);
        if (open_at == std::string_view::npos) {
            continue;
        }
        const std::string_view inner = before_close.substr(open_at + pair.open.size());
        const std::string_view head = before_close.substr(0, open_at);
        const std::string_view stem = trim_white_space(head);
        if (trim_white_space(inner).empty() || stem.empty()) {
            continue;
        }
        // A dash inside a word ("Re-Birth-") is no bracket.
        if (pair.open == "-" && stem.size() == head.size()) {
            continue;
        }
        return TrailingBracket{stem, inner};
    }
    return std::nullopt;
}

std::optional<std::size_t> difficulty_from_word(std::string_view text) {
    const std::vector<std::string> words = words_of(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // BLACK followed by ANOTHER is tested before ANOTHER alone, so "BLACK ANOTHER" gives 4,
        // not 3. Words are taken from the left, so "HYPER ANOTHER" gives 2.
        if (word == "BLACK" && i + 1 < words.size() && words[i + 1] == "ANOTHER") {
            return 4;
        }
        if (word == "BEGINNER") {
            return 0;
        }
        if (word == "NORMAL" || word == "LIGHT") {
            return 1;
        }
        if (word == "HYPER") {
            return 2;
        }
        if (word == "ANOTHER") {
            return 3;
        }
        if (word == "LEGGENDARIA" || word == "INSANE") {
            return 4;
        }
    }
    return std::nullopt;
}

ChartSlot chart_slot(const std::optional<std::string>& player,
                     const std::optional<std::string>& difficulty,
                     const std::optional<std::string>& title,
                     const std::optional<std::string>& subtitle) {
    std::size_t side = 0;
    if (player) {
        const std::optional<std::int64_t> number = small_number(*player);
        // Unreadable #PLAYER text gives nothing, which differs from 1, 2 and 4, so it is refused
        // here along with any other number.
        if (number == 3) {
            side = 1;
        } else if (number != 1 && number != 2 && number != 4) {
            return {std::nullopt, "#PLAYER " + *player + " が読めません"};
        }
    }
    std::optional<std::size_t> level_of_play;
    if (difficulty) {
        const std::optional<std::int64_t> number = small_number(*difficulty);
        // #DIFFICULTY 1..5 maps to 0..4. Any other number, or unreadable text, falls through to
        // the word search instead of failing.
        if (number && *number >= 1 && *number <= 5) {
            level_of_play = static_cast<std::size_t>(*number - 1);
        }
    }
    if (!level_of_play && title) {
        if (const std::optional<TrailingBracket> bracket = trailing_bracket(*title)) {
            level_of_play = difficulty_from_word(bracket->inner);
        }
    }
    if (!level_of_play && subtitle) {
        level_of_play = difficulty_from_word(*subtitle);
    }
    if (!level_of_play) {
        if (difficulty) {
            return {std::nullopt,
                    "#DIFFICULTY " + *difficulty + " が読めず、難易度の語もありません"};
        }
        return {std::nullopt, "#DIFFICULTY も難易度の語もありません"};
    }
    // The DP slots follow the five SP ones. DP with #DIFFICULTY 4 gives 1 * 5 + 3 = 8, DPA.
    return {side * DIFFICULTY_COUNT + *level_of_play, {}};
}

std::optional<int> level_from_text(std::string_view text) {
    const std::optional<std::int64_t> number = small_number(text);
    if (number && *number >= 0 && *number <= 99) {
        return static_cast<int>(*number);
    }
    return std::nullopt;
}

}  // namespace mde::editor
