#include "editor/match_texts.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "editor/listed_members.hpp"
#include "editor/search.hpp"
#include "editor/unicode_text.hpp"

namespace mde::editor {

namespace {

// Where `key` (not empty) first stands in `text` from `from` on; npos where
// it does not. A key of several bytes is looked for by its first and last
// byte together, sixteen places at a time: the first byte alone (the lead
// byte of a kanji, a digit) stands all over the texts, the pair seldom.
std::size_t find_run(std::string_view text, std::string_view key, std::size_t from) {
#ifdef __SSE2__
    const std::size_t last = key.size() - 1;
    if (last > 0) {
        const __m128i firsts = _mm_set1_epi8(key.front());
        const __m128i lasts = _mm_set1_epi8(key.back());
        const char* const bytes = text.data();
        std::size_t at = from;
        for (; at + last + 16 <= text.size(); at += 16) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            const __m128i ends =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + last));
            // One bit per place where both bytes match, the first place lowest.
            auto pairs = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(starts, firsts), _mm_cmpeq_epi8(ends, lasts))));
            for (; pairs != 0; pairs &= pairs - 1) {
                const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(pairs));
                if (std::memcmp(bytes + place + 1, key.data() + 1, last - 1) == 0) {
                    return place;
                }
            }
        }
        return text.find(key, at);
    }
#endif
    return text.find(key, from);  // one byte: the library's own look
}

}  // namespace

MatchTexts::MatchTexts(const json::Array& entries) {
    // Room for the usual texts at once: every step of growth would move what
    // stands and touch new pages.
    constexpr std::size_t kUsualText = 64;
    ends_.reserve(entries.size());
    texts_.reserve(entries.size() * kUsualText);
    std::string match_text;
    std::string lowered;
    for_each_listed(
        entries.size(), [&](std::size_t i) -> const json::Value& { return entries[i]; }, true,
        [&](std::size_t, const ListedMembers& members) {
            match_text.clear();
            append_match_text(match_text, members);
            lower_case_into(match_text, lowered);
            texts_ += lowered;
            ends_.push_back(texts_.size());
        });
    if (texts_.capacity() / 4 > texts_.size()) {
        texts_.shrink_to_fit();  // short texts: most of the room unused
    }
}

std::string_view MatchTexts::text(std::size_t position) const noexcept {
    const std::size_t begin = position == 0 ? 0 : ends_[position - 1];
    return std::string_view(texts_).substr(begin, ends_[position] - begin);
}

std::vector<std::size_t> MatchTexts::holding(std::string_view key) const {
    std::vector<std::size_t> found;
    const std::string_view texts(texts_);
    std::size_t entry = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = find_run(texts, key, from);
        if (at == std::string_view::npos) {
            break;
        }
        // The entry whose text holds the byte at `at`: near the last one for
        // a common key, some way on for a rare one. Galloping from the last
        // one reads a few places of `ends_` near it, where a search of all
        // that follows would read far and wide.
        std::size_t low = entry;
        std::size_t high = entry;
        for (std::size_t span = 1; high < ends_.size() && ends_[high] <= at; span *= 2) {
            low = high + 1;
            high += span;
        }
        high = std::min(high, ends_.size() - 1);  // the last text ends after `at`
        entry = static_cast<std::size_t>(
            std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(low),
                             ends_.begin() + static_cast<std::ptrdiff_t>(high) + 1, at) -
            ends_.begin());
        if (at + key.size() <= ends_[entry]) {
            found.push_back(entry);
            from = ends_[entry];  // the entry is taken: on to the next one
        } else {
            from = at + 1;  // a run across two texts holds no match
        }
    }
    return found;
}

std::vector<std::size_t> MatchTexts::holding(std::string_view key,
                                             std::span<const std::size_t> positions) const {
    std::vector<std::size_t> found;
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i + kAhead < positions.size()) {
            prefetch(texts_.data() +
                     (positions[i + kAhead] == 0 ? 0 : ends_[positions[i + kAhead] - 1]));
        }
        if (text(positions[i]).find(key) != std::string_view::npos) {
            found.push_back(positions[i]);
        }
    }
    return found;
}

}  // namespace mde::editor
