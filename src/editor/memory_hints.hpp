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

}  // namespace mde::editor
