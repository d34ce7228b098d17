#include "editor/match_texts.hpp"

#include <algorithm>

#include "editor/listed_members.hpp"
#include "editor/search.hpp"
#include "editor/unicode_text.hpp"

namespace mde::editor {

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
        const std::size_t at = texts.find(key, from);
        if (at == std::string_view::npos) {
            break;
        }
        // The entry whose text holds the byte at `at`: mostly near the last
        // one, as a common key is found in entry after entry.
        for (int step = 0; step < 8 && ends_[entry] <= at; ++step) {
            ++entry;
        }
        if (ends_[entry] <= at) {
            entry = static_cast<std::size_t>(
                std::upper_bound(ends_.begin() + entry, ends_.end(), at) - ends_.begin());
        }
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
