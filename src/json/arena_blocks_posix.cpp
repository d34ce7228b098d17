#include <sys/mman.h>

#include <cstdint>

#include "json/arena_blocks.hpp"

namespace json::blocks {

namespace {

// The address sanitizer watches heap memory only: under it the blocks come
// from the heap, so that a piece used after its arena ended is caught.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kFromHeap = true;
#else
constexpr bool kFromHeap = false;
#endif

// Memory straight from the system: more than asked is mapped, and what lies
// before and after the aligned block is given back at once.
void* map_aligned(std::size_t size) {
    const std::size_t reserved = size + kBlockSize;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    char* const begin = static_cast<char*>(mapped);
    const std::size_t skip =
        (kBlockSize - reinterpret_cast<std::uintptr_t>(begin) % kBlockSize) % kBlockSize;
    if (skip > 0) {
        munmap(begin, skip);
    }
    char* const tail = begin + skip + size;
    if (begin + reserved > tail) {
        munmap(tail, static_cast<std::size_t>(begin + reserved - tail));
    }
    return begin + skip;
}

}  // namespace

void* take(std::size_t size, bool large_pages) {
    if (kFromHeap) {
        return take_from_heap(size);
    }
    void* const block = map_aligned(size);
#ifdef MADV_HUGEPAGE
    if (large_pages) {
        madvise(block, size, MADV_HUGEPAGE);
    }
#else
    (void)large_pages;
#endif
    return block;
}

void give_back(void* block, std::size_t size) noexcept {
    if (kFromHeap) {
        give_back_to_heap(block);
    } else {
        munmap(block, size);
    }
}

}  // namespace json::blocks
