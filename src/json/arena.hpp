// The memory a document read from a file lives in.
//
// A database of 100,000 songs is millions of small pieces; taking each from
// malloc costs a page fault for nearly every page of them. An Arena hands out
// pieces from large blocks, which the system may back with large pages, and
// gives all the blocks back at once when the last piece in them is released.
//
// Every piece, every allocator that may take more pieces, and the builder that
// fills the arena each hold it; it ends when the last of them lets go. The
// pieces of one arena belong to one thread at a time, like the values in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace json {

class Arena {
  public:
    // A new arena, held once by its caller.
    static Arena* create();

    // `bytes` of memory aligned to 8, which holds the arena until released.
    void* allocate(std::size_t bytes);
    // Releases a piece of any arena, found from its address.
    static void release(void* piece) noexcept;

    void hold() noexcept { ++holds_; }
    void let_go() noexcept;

    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

  private:
    Arena() = default;
    ~Arena();
    void* allocate_slow(std::size_t bytes);

    struct Block {
        void* start;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::uint64_t holds_ = 1;
};

}  // namespace json
