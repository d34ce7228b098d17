/*
 * Builds arena-backed Values as the reader reports them, keeping the members and elements of every
 * open object and array on two shared stacks from which each closing container takes its own top
 * range. Calls nest: begin_object, then member_name and member_value per member, then end_object,
 * with inner containers closed first. Per depth, the last object's names let a name that matches
 * its place be reused without a lookup.
 */
#include "json/value_builder.hpp"

#include <iterator>

#include "json/reader.hpp"

namespace json {

namespace {

// Up to this many members a repeated name is searched for linearly; past it a hash index is built
// once and kept for the rest of the object.
constexpr std::size_t kLinearSearchLimit = 64;

}  // namespace

ValueBuilder::ValueBuilder() : arena_(Arena::create()), shapes_(kMaxDepth + 2) {}

ValueBuilder::~ValueBuilder() {
    // What was built holds the arena on its own.
    members_.clear();
    // After a complete read both stacks are empty; anything left is destroyed before the arena is
    // let go.
    elements_.clear();
    arena_->let_go();
}

ValueBuilder::OpenObject ValueBuilder::begin_object(std::size_t depth) {
    return OpenObject{members_.size(), depth, true, nullptr};
}

std::size_t ValueBuilder::member_name(OpenObject& object, std::string_view text) {
    const std::size_t count = members_.size() - object.base;
    const std::vector<Name>& shape = shapes_[object.depth];
    // Shape names are distinct, taken from an object already rid of repeats, so a name matching
    // its place needs no search for a repeat.
    if (object.follows_shape && count < shape.size() && shape[count].is(text)) {
        members_.push_back(Member{shape[count], Value()});
        return members_.size() - 1;
    }
    // After one miss, every later name of this object is searched for normally.
    object.follows_shape = false;
    const Name name(text);
    const std::size_t duplicate = find_member(object, name);
    if (duplicate != kNotFound) {
        return object.base + duplicate;
    }
    members_.push_back(Member{name, Value()});
    if (object.index) {
        object.index->emplace(name.view(), count);
    }
    return members_.size() - 1;
}

void ValueBuilder::member_value(OpenObject&, std::size_t member, Value value) {
    // A repeated name keeps its first place and takes the last value.
    members_[member].value = std::move(value);
}

std::size_t ValueBuilder::find_member(OpenObject& object, Name name) const {
    const std::size_t count = members_.size() - object.base;
    if (!object.index && count <= kLinearSearchLimit) {
        for (std::size_t i = 0; i < count; ++i) {
            if (members_[object.base + i].name == name) {
                return i;
            }
        }
        return kNotFound;
    }
    if (!object.index) {
        // Stored names never move, so their texts serve as the keys.
        object.index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
        for (std::size_t i = 0; i < count; ++i) {
            object.index->emplace(members_[object.base + i].key(), i);
        }
    }
    const auto found = object.index->find(name.view());
    return found == object.index->end() ? kNotFound : found->second;
}

Value ValueBuilder::end_object(OpenObject& object) {
    const std::size_t count = members_.size() - object.base;
    std::vector<Name>& shape = shapes_[object.depth];
    // Example: with shape a, b, c, an object a, b followed it but differs in length, so the shape
    // becomes a, b.
    if (!object.follows_shape || count != shape.size()) {
        shape.clear();
        for (std::size_t i = 0; i < count; ++i) {
            shape.push_back(members_[object.base + i].name);
        }
    }
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(object.base);
    Value value = Value::object_in(Object(members_.data() + object.base, count, *arena_), *arena_);
    members_.erase(first, members_.end());
    return value;
}

Value ValueBuilder::end_array(OpenArray& array) {
    const auto first = elements_.begin() + static_cast<std::ptrdiff_t>(array.base);
    Array items{ArenaAllocator<Value>(arena_)};
    // Reserved to the exact count so the arena block is not grown while filling.
    items.reserve(static_cast<std::size_t>(elements_.end() - first));
    std::move(first, elements_.end(), std::back_inserter(items));
    elements_.erase(first, elements_.end());
    return Value::array_in(std::move(items), *arena_);
}

}  // namespace json
