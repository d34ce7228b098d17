// The members of a song entry that the song list reads, found once per entry.
#pragma once

#include <array>
#include <cstddef>

#include "editor/memory_hints.hpp"
#include "editor/song_id.hpp"
#include "json/value.hpp"

namespace mde::editor {

struct ListedMembers {
    const json::Value* song_id = nullptr;  // nullptr where the entry lacks it
    const json::Value* title = nullptr;
    const json::Value* artist = nullptr;
};

ListedMembers listed_members(const json::Object& entry);

// Calls visit(i, members) for the entries [0, count) in order, every one
// checked to be an object first (entry_object(): the first that is none
// throws). One walk in batches, each entry read once; with `reads_texts`
// the title and artist texts are asked for ahead too.
template <typename EntryAt, typename Visit>
void for_each_listed(std::size_t count, EntryAt entry_at, bool reads_texts, Visit visit) {
    std::array<ListedMembers, kBatchSize> batch;
    in_batches(
        count, [&](std::size_t i) { prefetch(&entry_at(i)); },
        [&](std::size_t i) { prefetch(&entry_object(entry_at(i), i)); },
        [&](std::size_t i) {
            // The first five members, 32 bytes each, lie on up to three cache lines.
            const json::Object& entry = entry_at(i).as_object();
            for (std::size_t m = 0; m < entry.size() && m <= 4; m += 2) {
                prefetch(&entry[m]);
            }
        },
        [&](std::size_t i) {
            ListedMembers& members = batch[i % kBatchSize];
            members = listed_members(entry_at(i).as_object());
            if (reads_texts) {
                prefetch_text(members.title);
                prefetch_text(members.artist);
            }
        },
        [&](std::size_t i) { visit(i, batch[i % kBatchSize]); });
}

}  // namespace mde::editor
