// Member names, each distinct name stored once.
//
// A database repeats the same forty names in every one of its entries, so a
// member holds a Name: one pointer to the one stored copy of its text. Names
// are never freed (a program meets few distinct ones), so a member can move
// or be copied from one document into another and its name stays valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace json {

class Name {
  public:
    // The stored copy of `text`, stored now if it is new. Safe from any thread.
    explicit Name(std::string_view text);

    std::string_view view() const noexcept { return {record_ + kTextOffset, length()}; }
    // Whether the name is `text`: the lengths first, then the bytes.
    bool is(std::string_view text) const noexcept {
        return length() == text.size() &&
               (text.empty() || std::memcmp(record_ + kTextOffset, text.data(), text.size()) == 0);
    }

    // One stored copy per text, so names are equal exactly when they are one.
    friend bool operator==(Name a, Name b) noexcept { return a.record_ == b.record_; }

  private:
    // A stored name: its length (4 bytes), then its text.
    static constexpr std::size_t kTextOffset = sizeof(std::uint32_t);
    std::uint32_t length() const noexcept {
        std::uint32_t n;
        std::memcpy(&n, record_, sizeof n);
        return n;
    }
    const char* record_;
};

}  // namespace json
