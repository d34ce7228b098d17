// Every entry's lower-cased match text (search.hpp), made in one pass and
// kept in one buffer, so that a search keystroke only looks for its key.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace mde::editor {

class MatchTexts {
  public:
    MatchTexts() = default;
    // Throws, naming the place, when an element of `entries` is not an object.
    explicit MatchTexts(const json::Array& entries);

    std::size_t size() const noexcept { return ends_.size(); }
    // The lower-cased match text of the entry at `position`.
    std::string_view text(std::size_t position) const noexcept;

    // The positions, ascending, of the entries whose text holds `key` (not
    // empty) as one run: one look through the whole buffer.
    std::vector<std::size_t> holding(std::string_view key) const;
    // The same among `positions` only, in their order.
    std::vector<std::size_t> holding(std::string_view key,
                                     std::span<const std::size_t> positions) const;

    // The memory the texts take, in bytes.
    std::size_t bytes() const noexcept {
        return texts_.capacity() + ends_.capacity() * sizeof(std::size_t);
    }

  private:
    std::string texts_;              // every text, one after another
    std::vector<std::size_t> ends_;  // where the text of each entry ends
};

}  // namespace mde::editor
