#include "json/arena.hpp"

#include <cstring>
#include <new>

#include "json/arena_blocks.hpp"

namespace json {

namespace {

// Blocks are aligned to their size, which is that of a large page, and begin
// with a pointer to their arena: a piece finds its arena by rounding its
// address down. A piece therefore always begins in the first block-size of
// its block; a larger piece gets a block of its own.
using blocks::kBlockSize;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kLargePiece = kBlockSize / 4;

struct BlockHeader {
    Arena* arena;
};
static_assert(sizeof(BlockHeader) <= kHeaderSize);

std::size_t round_up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

Arena* Arena::create() {
    return new Arena();
}

Arena::~Arena() {
    for (const Block& block : blocks_) {
        blocks::give_back(block.start, block.size);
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
        char* block = static_cast<char*>(blocks::take(size, large_pages));
        new (block) BlockHeader{this};
        blocks_.push_back({block, size});
        ++holds_;
        return block + kHeaderSize;
    }
    char* block = static_cast<char*>(blocks::take(kBlockSize, large_pages));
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
