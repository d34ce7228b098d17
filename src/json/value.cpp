/*
 * Stores a JSON Value in a fixed byte array. bytes_[0] holds the Kind, bytes_[1] holds either the
 * length of an inline text or the marker kHeap or kBig, bytes_[2] may hold kInArena, bytes 4 to 7
 * hold a stored text's length, and the payload (bool, double, int64 or pointer) starts at byte 8.
 * Short texts live inline; longer texts and big integers go to malloc or to an Arena; arrays and
 * objects live in boxes made with new or placed in an arena. Object is a flat array of Members
 * kept in insertion order and searched in order from the first member.
 */
#include "json/value.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace json {

namespace {

// Example message: "JSON value is null, not a boolean".
[[noreturn]] void wrong_kind(Kind wanted, Kind actual) {
    throw std::logic_error("JSON value is " + std::string(kind_name(actual)) + ", not " +
                           std::string(kind_name(wanted)));
}

}  // namespace

std::string_view kind_name(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
            return "a whole number";
        case Kind::Double:
            return "a fractional number";
        case Kind::String:
            return "a text";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    // Reached only by a Kind value outside the listed ones.
    return "unknown";
}

// ---- representation helpers ----

template <typename T>
T* Value::pointer() const noexcept {
    // The pointer sits at byte 8 with no alignment guarantee, so it is copied in and out with
    // memcpy.
    static_assert(sizeof(T*) == sizeof(void*));
    T* p;
    std::memcpy(&p, bytes_ + 8, sizeof(void*));
    return p;
}

template <typename T>
void Value::set_pointer(T* p) noexcept {
    std::memcpy(bytes_ + 8, &p, sizeof(void*));
}

void Value::set_int64(std::int64_t i) noexcept {
    // Clears first so no marker bytes from an earlier kind are left behind.
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(Kind::Integer);
    std::memcpy(bytes_ + 8, &i, sizeof i);
}

void Value::set_text(std::string_view text, Kind kind, bool allow_inline, Arena* arena) {
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(kind);
    // Every call for Kind::Integer passes allow_inline false, so a big integer is always stored
    // out of line and marked kBig.
    if (allow_inline && text.size() <= kInlineCapacity) {
        bytes_[1] = static_cast<unsigned char>(text.size());
        if (!text.empty()) {
            std::memcpy(bytes_ + 2, text.data(), text.size());
        }
        return;
    }
    // The length is kept in the 32 bits at bytes 4 to 7.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("text longer than 4 GiB");
    }
    char* heap = nullptr;
    if (arena != nullptr) {
        heap = static_cast<char*>(arena->allocate(text.size()));
        // destroy reads this flag to return the block to the arena instead of calling free.
        bytes_[2] = kInArena;
    } else {
        // Asks for at least one byte, so a null return always means the allocation failed.
        heap = static_cast<char*>(std::malloc(text.empty() ? 1 : text.size()));
        if (heap == nullptr) {
            // Leaves the value with no owned storage marked, so destroying it later frees nothing.
            clear_bytes();
            throw std::bad_alloc();
        }
    }
    std::memcpy(heap, text.data(), text.size());
    bytes_[1] = kind == Kind::Integer ? kBig : kHeap;
    auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_ + 4, &length, sizeof length);
    set_pointer(heap);
}

void Value::refuse_kind(Kind wanted) const {
    wrong_kind(wanted, kind());
}

namespace {

template <typename T>
void destroy_box(T* box, bool in_arena) noexcept {
    if (in_arena) {
        box->~T();
        Arena::release(box);
    } else {
        delete box;
    }
}

}  // namespace

void Value::destroy() noexcept {
    switch (kind()) {
        case Kind::String:
        case Kind::Integer:
            // Inline texts own no memory; only kHeap and kBig texts have a block to free.
            if (bytes_[1] == kHeap || bytes_[1] == kBig) {
                if (in_arena()) {
                    Arena::release(pointer<char>());
                } else {
                    std::free(pointer<char>());
                }
            }
            break;
        case Kind::Array:
            destroy_box(pointer<Array>(), in_arena());
            break;
        case Kind::Object:
            destroy_box(pointer<Object>(), in_arena());
            break;
        default:
            break;
    }
    clear_bytes();
}

// ---- construction ----

Value::Value(bool b) noexcept {
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(Kind::Bool);
    // The bool is stored as 0 or 1 in byte 8, which as_bool reads.
    bytes_[8] = b ? 1 : 0;
}

Value::Value(double d) noexcept {
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(Kind::Double);
    std::memcpy(bytes_ + 8, &d, sizeof d);
}

Value::Value(std::string_view text) {
    set_text(text, Kind::String, true);
}

// Built with new, without an arena.
Value::Value(Array array) {
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(Kind::Array);
    set_pointer(new Array(std::move(array)));
}

Value::Value(Object object) {
    clear_bytes();
    bytes_[0] = static_cast<unsigned char>(Kind::Object);
    set_pointer(new Object(std::move(object)));
}

Value Value::integer_from_digits(std::string_view digits) {
    bool negative = !digits.empty() && digits[0] == '-';
    std::string_view magnitude = negative ? digits.substr(1) : digits;
    // Refuses an empty magnitude, any non-digit, and a leading zero before further digits: "", "-"
    // and "007" all throw.
    if (magnitude.empty() || magnitude.find_first_not_of("0123456789") != std::string_view::npos ||
        (magnitude.size() > 1 && magnitude[0] == '0')) {
        throw std::invalid_argument("not a whole number: " + std::string(digits));
    }
    // Up to 18 digits always fit; 19 digits fit unless beyond the int64 range.
    if (magnitude.size() <= 19) {
        std::uint64_t u = 0;
        for (char c : magnitude) {
            u = u * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // A negative number may reach 2^63, the magnitude of INT64_MIN; a positive one stops at
        // 2^63 - 1.
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (magnitude.size() < 19 || u <= limit) {
            Value v;
            // 0 - u wraps in unsigned arithmetic, and the cast turns the result into -u. Example:
            // "-9223372036854775808" gives u = 2^63 and becomes INT64_MIN, while
            // "9223372036854775808" fails the limit and is kept as digits.
            v.set_int64(negative ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u));
            return v;
        }
    }
    Value v;
    // The digits are kept with their sign, in malloc storage.
    v.set_text(digits, Kind::Integer, false);
    return v;
}

Value Value::integer_from_digits(std::string_view digits, Arena& arena) {
    // Parses and checks first; when the number does not fit, the malloc copy is discarded and the
    // digits are stored again in the arena.
    Value v = integer_from_digits(digits);
    if (v.fits_int64()) {
        return v;
    }
    Value in_arena;
    in_arena.set_text(digits, Kind::Integer, false, &arena);
    return in_arena;
}

Value Value::text_in(std::string_view text, Arena& arena) {
    Value v;
    v.set_text(text, Kind::String, true, &arena);
    return v;
}

Value Value::array_in(Array array, Arena& arena) {
    Value v;
    v.bytes_[0] = static_cast<unsigned char>(Kind::Array);
    // Placement new in arena memory; kInArena makes destroy run the destructor instead of calling
    // delete.
    v.set_pointer(new (arena.allocate(sizeof(Array))) Array(std::move(array)));
    v.bytes_[2] = kInArena;
    return v;
}

Value Value::object_in(Object object, Arena& arena) {
    Value v;
    v.bytes_[0] = static_cast<unsigned char>(Kind::Object);
    v.set_pointer(new (arena.allocate(sizeof(Object))) Object(std::move(object)));
    v.bytes_[2] = kInArena;
    return v;
}

Value::Value(const Value& other) {
    // Copies every byte, which covers the kinds that own nothing; each kind that owns storage then
    // gets its own copy.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    switch (other.kind()) {
        case Kind::String:
        case Kind::Integer:
            if (other.bytes_[1] == kHeap || other.bytes_[1] == kBig) {
                clear_bytes();
                // A stored text is copied into malloc storage even when the original lies in an
                // arena; only strings may become inline.
                set_text(other.text_view(), other.kind(), other.kind() == Kind::String);
            }
            break;
        case Kind::Array:
            clear_bytes();
            bytes_[0] = other.bytes_[0];
            // Arrays and objects are copied deeply into boxes made with new, so a copy never lives
            // in an arena.
            set_pointer(new Array(*other.pointer<Array>()));
            break;
        case Kind::Object:
            clear_bytes();
            bytes_[0] = other.bytes_[0];
            set_pointer(new Object(*other.pointer<Object>()));
            break;
        default:
            break;
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first, then move-assign, so a failure in the copy leaves *this unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// ---- access ----

bool Value::as_bool() const {
    if (!is_bool()) {
        wrong_kind(Kind::Bool, kind());
    }
    return bytes_[8] != 0;
}

double Value::as_double() const {
    if (!is_double()) {
        wrong_kind(Kind::Double, kind());
    }
    double d;
    std::memcpy(&d, bytes_ + 8, sizeof d);
    return d;
}

const Array& Value::as_array() const {
    if (!is_array()) {
        wrong_kind(Kind::Array, kind());
    }
    return *pointer<Array>();
}

Array& Value::as_array() {
    if (!is_array()) {
        wrong_kind(Kind::Array, kind());
    }
    return *pointer<Array>();
}

const Object& Value::as_object() const {
    if (!is_object()) {
        wrong_kind(Kind::Object, kind());
    }
    return *pointer<Object>();
}

Object& Value::as_object() {
    if (!is_object()) {
        wrong_kind(Kind::Object, kind());
    }
    return *pointer<Object>();
}

void Value::refuse_big_integer() const {
    // The message includes the number's digits.
    throw std::out_of_range("whole number beyond the 64-bit range: " + integer_text());
}

std::string Value::integer_text() const {
    if (!is_integer()) {
        wrong_kind(Kind::Integer, kind());
    }
    // A big integer returns its stored digits; any other integer is formatted from its int64
    // value.
    if (bytes_[1] == kBig) {
        return std::string(text_view());
    }
    return std::to_string(as_int64());
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return a.as_bool() == b.as_bool();
        case Kind::Integer:
            // A value that fits in int64 is never equal to one kept as digits; two values kept as
            // digits are compared as text.
            if (a.fits_int64() != b.fits_int64()) {
                return false;
            }
            return a.fits_int64() ? a.as_int64() == b.as_int64() : a.text_view() == b.text_view();
        case Kind::Double: {
            // Bitwise, so NaN equals NaN and -0.0 differs from 0.0: the
            // question is "would both be written the same".
            return std::memcmp(a.bytes_ + 8, b.bytes_ + 8, 8) == 0;
        }
        case Kind::String:
            return a.text_view() == b.text_view();
        case Kind::Array:
            return a.as_array() == b.as_array();
        case Kind::Object:
            return a.as_object() == b.as_object();
    }
    return false;
}

// ---- Object ----

namespace {

// size_ and capacity_ are 32-bit.
constexpr std::size_t kMaxMembers = std::numeric_limits<std::uint32_t>::max();

}  // namespace

Object::Object(std::initializer_list<std::pair<std::string_view, Value>> members) {
    reserve(members.size());
    // Goes through set, so a repeated key keeps its first place and its last value.
    for (const auto& [key, value] : members) {
        set(key, value);
    }
}

Object::Object(std::vector<Member> members) {
    reserve(members.size());
    // Members are moved in as they are, with no check for repeated names.
    for (Member& member : members) {
        new (members_ + size_) Member(std::move(member));
        ++size_;
    }
}

Object::Object(Member* first, std::size_t count, Arena& arena) : arena_(&arena) {
    if (count > kMaxMembers) {
        throw std::length_error("an object of more than 4294967295 members");
    }
    // Registers this object with the arena; the destructor calls let_go to match.
    arena_->hold();
    // An empty object allocates nothing and leaves members_ as it is.
    if (count == 0) {
        return;
    }
    members_ = static_cast<Member*>(arena_->allocate(count * sizeof(Member)));
    capacity_ = static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        new (members_ + i) Member(std::move(first[i]));
    }
    size_ = capacity_;
}

Object::Object(const Object& other) {
    reserve(other.size_);
    for (const Member& member : other) {
        new (members_ + size_) Member(member);
        ++size_;
    }
}

Object::Object(Object&& other) noexcept {
    // Takes other's storage by swapping it with this object's initial empty members.
    swap(other);
}

Object& Object::operator=(const Object& other) {
    if (this != &other) {
        Object copy(other);
        // The old contents leave with copy when it is destroyed.
        swap(copy);
    }
    return *this;
}

Object& Object::operator=(Object&& other) noexcept {
    if (this != &other) {
        Object taken(std::move(other));
        swap(taken);
    }
    return *this;
}

Object::~Object() {
    clear_storage();
    if (arena_ != nullptr) {
        arena_->let_go();
    }
}

void Object::swap(Object& other) noexcept {
    std::swap(members_, other.members_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(arena_, other.arena_);
}

// Destroys the members, then frees the block with the allocator that matches arena_.
void Object::clear_storage() noexcept {
    for (std::uint32_t i = 0; i < size_; ++i) {
        members_[i].~Member();
    }
    if (members_ != nullptr) {
        if (arena_ != nullptr) {
            Arena::release(members_);
        } else {
            std::free(members_);
        }
    }
    members_ = nullptr;
    size_ = capacity_ = 0;
}

void Object::reserve(std::size_t n) {
    if (n <= capacity_) {
        return;
    }
    if (n > kMaxMembers) {
        throw std::length_error("an object of more than 4294967295 members");
    }
    Member* block = nullptr;
    if (arena_ != nullptr) {
        // With an arena, the new block also comes from that arena.
        block = static_cast<Member*>(arena_->allocate(n * sizeof(Member)));
    } else {
        block = static_cast<Member*>(std::malloc(n * sizeof(Member)));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
    }
    // The size is saved because clear_storage sets it to zero after destroying the moved-from
    // members and freeing the old block.
    const std::uint32_t size = size_;
    for (std::uint32_t i = 0; i < size; ++i) {
        new (block + i) Member(std::move(members_[i]));
    }
    clear_storage();
    members_ = block;
    size_ = size;
    capacity_ = static_cast<std::uint32_t>(n);
}

const Value* Object::find(std::string_view key) const {
    // Searches in order and returns the first match, or null when the key is missing.
    for (const Member& m : *this) {
        if (m.name.is(key)) {
            return &m.value;
        }
    }
    return nullptr;
}

Value* Object::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Object*>(this)->find(key));
}

const Value& Object::at(std::string_view key) const {
    if (const Value* v = find(key)) {
        return *v;
    }
    throw std::out_of_range("missing member \"" + std::string(key) + "\"");
}

Value& Object::at(std::string_view key) {
    return const_cast<Value&>(static_cast<const Object*>(this)->at(key));
}

void Object::set(std::string_view key, Value value) {
    // An existing member keeps its place and only its value is replaced.
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    append(key, std::move(value));
}

void Object::append(std::string_view key, Value value) {
    // Built before reserve, which destroys the old members, so a key that views one of their names
    // is read while it is still valid.
    Name name(key);
    if (size_ == capacity_) {
        // Capacity grows 0, 4, 8, 16, and so on, doubling each time it fills.
        reserve(std::max<std::size_t>(4, std::size_t{capacity_} * 2));
    }
    // append itself does not check for repeated names; set checks before calling it.
    new (members_ + size_) Member{name, std::move(value)};
    ++size_;
}

bool Object::erase(std::string_view key) {
    for (std::uint32_t i = 0; i < size_; ++i) {
        if (members_[i].name.is(key)) {
            // Later members move down one place, so the order is kept; the empty last slot is then
            // destroyed.
            for (std::uint32_t j = i + 1; j < size_; ++j) {
                members_[j - 1] = std::move(members_[j]);
            }
            --size_;
            members_[size_].~Member();
            return true;
        }
    }
    return false;
}

bool operator==(const Object& a, const Object& b) {
    // Compares members in order, so two objects holding the same members in a different order are
    // not equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace json
