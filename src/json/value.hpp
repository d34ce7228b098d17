// The ordered JSON value that the editor holds every database, song entry and
// settings file in.
//
// A Value is 16 bytes: a database of 100,000 songs holds millions of them, so
// short texts (up to 14 bytes, which covers every known member name but one)
// live inside the value, and everything larger lives behind one pointer.
//
// Texts are held as UTF-8, generalised so that a lone surrogate code point
// (which a "\ud800" escape in a file yields) is kept as its three-byte form.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/arena_allocator.hpp"
#include "json/name.hpp"

namespace json {

enum class Kind : std::uint8_t { Null, Bool, Integer, Double, String, Array, Object };

class Value;
class Object;
using Array = std::vector<Value, ArenaAllocator<Value>>;

struct Member;

class Value {
  public:
    Value() noexcept { clear_bytes(); }
    Value(std::nullptr_t) noexcept : Value() {}
    Value(bool b) noexcept;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T i) {
        clear_bytes();
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (i > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                *this = integer_from_digits(std::to_string(i));
                return;
            }
        }
        set_int64(static_cast<std::int64_t>(i));
    }
    Value(double d) noexcept;
    Value(std::string_view text);
    Value(const char* text) : Value(std::string_view(text)) {}
    Value(const std::string& text) : Value(std::string_view(text)) {}
    Value(Array array);
    Value(Object object);

    // A whole number from its decimal digits with an optional leading "-";
    // any size. "-0" gives 0. The digits must be a valid JSON integer.
    static Value integer_from_digits(std::string_view digits);

    // The same values with what does not fit in the value itself placed in
    // `arena`: for the reader, which fills a document's arena.
    static Value integer_from_digits(std::string_view digits, Arena& arena);
    static Value text_in(std::string_view text, Arena& arena);
    static Value array_in(Array array, Arena& arena);
    static Value object_in(Object object, Arena& arena);

    Value(const Value& other);
    // Moves and destruction inline: the reader makes and drops millions of
    // values, most of them holding nothing elsewhere.
    Value(Value&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.clear_bytes();
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            if (holds_elsewhere()) {
                destroy();
            }
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.clear_bytes();
        }
        return *this;
    }
    ~Value() {
        if (holds_elsewhere()) {
            destroy();
        }
    }

    Kind kind() const noexcept { return static_cast<Kind>(bytes_[0]); }
    bool is_null() const noexcept { return kind() == Kind::Null; }
    bool is_bool() const noexcept { return kind() == Kind::Bool; }
    bool is_integer() const noexcept { return kind() == Kind::Integer; }
    bool is_double() const noexcept { return kind() == Kind::Double; }
    bool is_string() const noexcept { return kind() == Kind::String; }
    bool is_array() const noexcept { return kind() == Kind::Array; }
    bool is_object() const noexcept { return kind() == Kind::Object; }

    // Accessors throw std::logic_error when the value is of another kind.
    bool as_bool() const;
    double as_double() const;
    // Inline: called for every text that is written or compared.
    std::string_view as_string() const {
        if (!is_string()) {
            refuse_kind(Kind::String);
        }
        return text_view();
    }
    const Array& as_array() const;
    Array& as_array();
    const Object& as_object() const;
    Object& as_object();

    // Whole numbers: fits_int64() tells whether as_int64() can hold it;
    // integer_text() gives the decimal digits of any whole number. Inline:
    // called for every number that is written or sorted by.
    bool fits_int64() const {
        if (!is_integer()) {
            refuse_kind(Kind::Integer);
        }
        return bytes_[1] != kBig;
    }
    std::int64_t as_int64() const {
        if (!fits_int64()) {
            refuse_big_integer();
        }
        std::int64_t i;
        std::memcpy(&i, bytes_ + 8, sizeof i);
        return i;
    }
    std::string integer_text() const;

    friend bool operator==(const Value& a, const Value& b);

  private:
    // Byte 0: kind. Integer and Double: payload in bytes 8..15; an Integer
    // beyond 64 bits sets byte 1 to kBig and holds its digits like a long text.
    // String: byte 1 is the inline length (0..14) with the text in bytes 2..15,
    // or kHeap with the length in bytes 4..7 and a pointer in bytes 8..15.
    // Array, Object: a pointer in bytes 8..15. Byte 2 of a value that points
    // elsewhere is kInArena when that memory is an arena's. Unused bytes are
    // zero, so two inline texts are equal exactly when their bytes are.
    static constexpr std::uint8_t kHeap = 0xFF;
    static constexpr std::uint8_t kInArena = 1;
    static constexpr std::uint8_t kBig = 0xFE;
    static constexpr std::size_t kInlineCapacity = 14;

    void clear_bytes() noexcept { std::memset(bytes_, 0, sizeof bytes_); }
    // Whether some of the value lies elsewhere: an array, an object, a long
    // text or a big whole number.
    bool holds_elsewhere() const noexcept { return kind() >= Kind::Array || bytes_[1] >= kBig; }
    void set_int64(std::int64_t i) noexcept;
    void set_text(std::string_view text, Kind kind, bool allow_inline, Arena* arena = nullptr);
    bool in_arena() const noexcept { return bytes_[2] == kInArena; }
    std::string_view text_view() const noexcept {
        if (bytes_[1] == kHeap || bytes_[1] == kBig) {
            std::uint32_t length;
            const char* heap;
            std::memcpy(&length, bytes_ + 4, sizeof length);
            std::memcpy(&heap, bytes_ + 8, sizeof heap);
            return {heap, length};
        }
        return {reinterpret_cast<const char*>(bytes_ + 2), bytes_[1]};
    }
    [[noreturn]] void refuse_kind(Kind wanted) const;
    [[noreturn]] void refuse_big_integer() const;
    void destroy() noexcept;
    template <typename T>
    T* pointer() const noexcept;
    template <typename T>
    void set_pointer(T* p) noexcept;

    alignas(8) unsigned char bytes_[16];

    friend class Object;
};

struct Member {
    Name name;
    Value value;

    std::string_view key() const noexcept { return name.view(); }

    friend bool operator==(const Member& a, const Member& b) = default;
};

// An object that keeps its members in insertion order. Setting a member that
// exists replaces its value in place.
//
// The members lie in one block, from the heap or, for an object read from a
// file, from the document's arena; a copy always lives on the heap.
class Object {
  public:
    Object() = default;
    Object(std::initializer_list<std::pair<std::string_view, Value>> members);
    explicit Object(std::vector<Member> members);
    // Moves `count` members from `first` into a block of `arena`.
    Object(Member* first, std::size_t count, Arena& arena);

    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept;
    ~Object();

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Throws std::out_of_range naming the key when it is missing.
    const Value& at(std::string_view key) const;
    Value& at(std::string_view key);

    // Replaces the value in place when the key exists, else appends.
    void set(std::string_view key, Value value);
    // Appends without looking for an existing member: the caller guarantees
    // the key is new.
    void append(std::string_view key, Value value);
    bool erase(std::string_view key);

    using iterator = Member*;
    using const_iterator = const Member*;
    iterator begin() noexcept { return members_; }
    iterator end() noexcept { return members_ + size_; }
    const_iterator begin() const noexcept { return members_; }
    const_iterator end() const noexcept { return members_ + size_; }
    const Member& operator[](std::size_t i) const { return members_[i]; }
    Member& operator[](std::size_t i) { return members_[i]; }

    void reserve(std::size_t n);

    friend bool operator==(const Object& a, const Object& b);

  private:
    void swap(Object& other) noexcept;
    void clear_storage() noexcept;

    Member* members_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    // The arena that holds the block of members and gives the next one;
    // null for the heap.
    Arena* arena_ = nullptr;
};

// A readable name for a kind, for error messages.
std::string_view kind_name(Kind kind);

}  // namespace json
