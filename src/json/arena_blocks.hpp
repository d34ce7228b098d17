// Where the arena's blocks come from. A block is aligned to its size, so that
// a piece finds its block, and with it its arena, by rounding its address
// down. Each system takes them its own way (arena_blocks_*.cpp).
#pragma once

#include <cstddef>
#include <new>

namespace json::blocks {

// The size of a large page, and so of a block.
constexpr std::size_t kBlockSize = std::size_t{2} << 20;

// `size` bytes (a multiple of kBlockSize) aligned to kBlockSize. Large pages
// are only asked for: where the system has none the block works the same.
void* take(std::size_t size, bool large_pages);
void give_back(void* block, std::size_t size) noexcept;

// The same from the heap, where the system's own mapping is not used.
inline void* take_from_heap(std::size_t size) {
    return ::operator new (size, std::align_val_t{kBlockSize});
}

inline void give_back_to_heap(void* block) noexcept {
    ::operator delete (block, std::align_val_t{kBlockSize});
}

}  // namespace json::blocks
