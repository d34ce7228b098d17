// The song list's order, as the sort selector's text names it.
#pragma once

#include <string_view>

namespace mde::editor {

enum class SortField { SongId, Title, Artist };

struct SortChoice {
    SortField field = SortField::SongId;
    bool descending = false;

    friend bool operator==(const SortChoice&, const SortChoice&) = default;
};

// The field by how the text begins ("song_id", "title", "artist"), descending
// when it ends in "_desc" or "降順". A text that begins with none of the three
// sorts by song id, so that the list always has an order.
SortChoice parse_sort_choice(std::string_view sort_key);

}  // namespace mde::editor
