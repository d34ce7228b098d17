#include "json/arena_blocks.hpp"

namespace json::blocks {

// VirtualAlloc aligns to 64 KiB only; the heap's aligned new does the rest.
void* take(std::size_t size, bool) {
    return take_from_heap(size);
}

void give_back(void* block, std::size_t) noexcept {
    give_back_to_heap(block);
}

}  // namespace json::blocks
