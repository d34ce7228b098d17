#include "json/arena.hpp"

#include <cstring>
#include <new>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define MDE_ARENA_MMAP 1
#include <sys/mman.h>
#endif

namespace json {

namespace {

// Blocks are aligned to their size, which is that of a large page, and begin
// with a pointer to their arena: a piece finds its arena by rounding its
// address down. A piece therefore always begins in the first block-size of
// its block; a larger piece gets a block of its own.
constexpr std::size_t kBlockSize = std::size_t{2} << 20;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kLargePiece = kBlockSize / 4;

struct BlockHeader {
    Arena* arena;
};
static_assert(sizeof(BlockHeader) <= kHeaderSize);

std::size_t round_up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

#ifdef MDE_ARENA_MMAP
// Memory straight from the system, aligned to kBlockSize. Large pages are
// asked for past the first block, so that a small document stays small.
void* take_from_system(std::size_t size, bool large_pages) {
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
    char* const block = begin + skip;
    if (large_pages) {
        // Only advice: where the system has no large pages the block works
        // the same with small ones.
        madvise(block, size, MADV_HUGEPAGE);
    }
    return block;
}

void give_back(void* block, std::size_t size) noexcept {
    munmap(block, size);
}
#else
void* take_from_system(std::size_t size, bool) {
    return ::operator new (size, std::align_val_t{kBlockSize});
}

void give_back(void* block, std::size_t) noexcept {
    ::operator delete (block, std::align_val_t{kBlockSize});
}
#endif

}  // namespace

Arena* Arena::create() {
    return new Arena();
}

Arena::~Arena() {
    for (const Block& block : blocks_) {
        give_back(block.start, block.size);
    }
}

void* Arena::allocate(std::size_t bytes) {
    bytes = round_up(bytes == 0 ? 1 : bytes, 8);
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        return allocate_slow(bytes);
    }
    void* piece = next_;
    next_ += bytes;
    ++holds_;
    return piece;
}

void* Arena::allocate_slow(std::size_t bytes) {
    const bool large_pages = !blocks_.empty();
    blocks_.reserve(blocks_.size() + 1);
    if (bytes > kLargePiece) {
        const std::size_t size = round_up(kHeaderSize + bytes, kBlockSize);
        char* block = static_cast<char*>(take_from_system(size, large_pages));
        new (block) BlockHeader{this};
        blocks_.push_back({block, size});
        ++holds_;
        return block + kHeaderSize;
    }
    char* block = static_cast<char*>(take_from_system(kBlockSize, large_pages));
    new (block) BlockHeader{this};
    blocks_.push_back({block, kBlockSize});
    next_ = block + kHeaderSize;
    end_ = block + kBlockSize;
    return allocate(bytes);
}

void Arena::release(void* piece) noexcept {
    char* const at = static_cast<char*>(piece);
    char* const block = at - reinterpret_cast<std::uintptr_t>(at) % kBlockSize;
    static_cast<BlockHeader*>(static_cast<void*>(block))->arena->let_go();
}

void Arena::let_go() noexcept {
    if (--holds_ == 0) {
        delete this;
    }
}

}  // namespace json
