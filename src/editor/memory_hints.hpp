// Walking many entries without waiting on each. A database of 100,000 songs
// spreads its entries, their members and their texts over the heap; the song
// list reads a few of each at every keystroke, and waiting for every read in
// turn costs more than the work itself.
#pragma once

#include <algorithm>
#include <cstddef>

#include "json/value.hpp"

namespace mde::editor {

// A hint that `address` will be read soon; no effect on the result.
inline void prefetch(const void* address) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Prefetches the bytes of a text held outside the value itself.
inline void prefetch_text(const json::Value* value) noexcept {
    if (value != nullptr && value->is_string()) {
        prefetch(value->as_string().data());
    }
}

inline constexpr std::size_t kBatchSize = 16;

// Calls every step for the indices [0, count), a batch of at most kBatchSize
// consecutive indices at a time: each step for the whole batch before the
// next step, so that what one step prefetches for an index is on its way
// while it goes on with the rest of the batch.
template <typename... Steps>
void in_batches(std::size_t count, Steps&&... steps) {
    constexpr std::size_t kBatch = kBatchSize;
    for (std::size_t start = 0; start < count; start += kBatch) {
        const std::size_t end = std::min(count, start + kBatch);
        (
            [&] {
                for (std::size_t i = start; i < end; ++i) {
                    steps(i);
                }
            }(),
            ...);
    }
}

// Calls visit(i) for every element of `entries` in order, asking ahead for
// the reads of the entries to come: the object of the entry 16 places on,
// then the first member (with `all_members`: every member) of the one 8 places
// on, whose object was asked for 8 steps before. An entry's object and its
// members lie apart from the array, a cache miss each where nothing asked.
template <typename Visit>
void for_each_entry_read_ahead(const json::Array& entries, bool all_members, Visit&& visit) {
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kObjectsAhead = 16;
    constexpr std::size_t kMembersAhead = 8;
    const std::size_t count = entries.size();
    const auto ask_object = [&](std::size_t i) {
        if (i < count && entries[i].is_object()) {
            prefetch(&entries[i].as_object());
        }
    };
    const auto ask_members = [&](std::size_t i) {
        if (i >= count || !entries[i].is_object() || entries[i].as_object().empty()) {
            return;
        }
        const json::Object& entry = entries[i].as_object();
        const auto* members = reinterpret_cast<const char*>(&entry[0]);
        const std::size_t bytes = all_members ? entry.size() * sizeof(json::Member) : 1;
        for (std::size_t offset = 0; offset < bytes; offset += kLine) {
            prefetch(members + offset);
        }
    };
    for (std::size_t i = 0; i < kObjectsAhead; ++i) {
        ask_object(i);
    }
    for (std::size_t i = 0; i < kMembersAhead; ++i) {
        ask_members(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ask_object(i + kObjectsAhead);
        ask_members(i + kMembersAhead);
        visit(i);
    }
}

}  // namespace mde::editor
