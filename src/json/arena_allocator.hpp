// The allocator of arrays: from an Arena for arrays read from a file, from the
// heap for every other array. A copy of an array always lives on the heap, so
// a copied value never holds the document it came from.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "json/arena.hpp"

namespace json {

template <typename T>
class ArenaAllocator {
  public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    ArenaAllocator() noexcept = default;
    // Takes more pieces from `arena` (the heap when null), holding it.
    explicit ArenaAllocator(Arena* arena) noexcept : arena_(arena) {
        if (arena_ != nullptr) {
            arena_->hold();
        }
    }
    ArenaAllocator(const ArenaAllocator& other) noexcept : ArenaAllocator(other.arena_) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : ArenaAllocator(other.arena()) {}
    ArenaAllocator& operator=(const ArenaAllocator& other) noexcept {
        ArenaAllocator copy(other);
        std::swap(arena_, copy.arena_);
        return *this;
    }
    ~ArenaAllocator() {
        if (arena_ != nullptr) {
            arena_->let_go();
        }
    }

    T* allocate(std::size_t n) {
        if (arena_ != nullptr) {
            return static_cast<T*>(arena_->allocate(n * sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (arena_ != nullptr) {
            Arena::release(p);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }

    ArenaAllocator select_on_container_copy_construction() const noexcept { return {}; }
    Arena* arena() const noexcept { return arena_; }

    template <typename U>
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator<U>& b) noexcept {
        return a.arena_ == b.arena();
    }

  private:
    static_assert(alignof(T) <= 8, "arena pieces are aligned to 8");
    Arena* arena_ = nullptr;
};

}  // namespace json
