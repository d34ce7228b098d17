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

namespace json {

enum class Kind : std::uint8_t { Null, Bool, Integer, Double, String, Array, Object };

class Value;
class Object;
using Array = std::vector<Value>;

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

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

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
    // integer_text() gives the decimal digits of any whole number.
    bool fits_int64() const;
    std::int64_t as_int64() const;
    std::string integer_text() const;

    friend bool operator==(const Value& a, const Value& b);

  private:
    // Byte 0: kind. Integer and Double: payload in bytes 8..15; an Integer
    // beyond 64 bits sets byte 1 to kBig and holds its digits like a long text.
    // String: byte 1 is the inline length (0..14) with the text in bytes 2..15,
    // or kHeap with the length in bytes 4..7 and a pointer in bytes 8..15.
    // Array, Object: a pointer in bytes 8..15. Unused bytes are zero, so two
    // inline texts are equal exactly when their bytes are.
    static constexpr std::uint8_t kHeap = 0xFF;
    static constexpr std::uint8_t kBig = 0xFE;
    static constexpr std::size_t kInlineCapacity = 14;

    void clear_bytes() noexcept;
    void set_int64(std::int64_t i) noexcept;
    void set_text(std::string_view text, Kind kind, bool allow_inline);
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
    void destroy() noexcept;
    template <typename T>
    T* pointer() const noexcept;
    template <typename T>
    void set_pointer(T* p) noexcept;

    alignas(8) unsigned char bytes_[16];

    friend class Object;
};

struct Member {
    Value name;  // always a text
    Value value;

    std::string_view key() const { return name.as_string(); }

    friend bool operator==(const Member& a, const Member& b) = default;
};

// An object that keeps its members in insertion order. Setting a member that
// exists replaces its value in place.
class Object {
  public:
    Object() = default;
    Object(std::initializer_list<std::pair<std::string_view, Value>> members);
    explicit Object(std::vector<Member> members) : members_(std::move(members)) {}

    std::size_t size() const noexcept { return members_.size(); }
    bool empty() const noexcept { return members_.empty(); }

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

    using iterator = std::vector<Member>::iterator;
    using const_iterator = std::vector<Member>::const_iterator;
    iterator begin() noexcept { return members_.begin(); }
    iterator end() noexcept { return members_.end(); }
    const_iterator begin() const noexcept { return members_.begin(); }
    const_iterator end() const noexcept { return members_.end(); }
    const Member& operator[](std::size_t i) const { return members_[i]; }
    Member& operator[](std::size_t i) { return members_[i]; }

    void reserve(std::size_t n) { members_.reserve(n); }

    friend bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

  private:
    std::vector<Member> members_;
};

// A readable name for a kind, for error messages.
std::string_view kind_name(Kind kind);

}  // namespace json
