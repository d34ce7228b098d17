#include "json/value_builder.hpp"

#include <iterator>

#include "json/reader.hpp"

namespace json {

namespace {

constexpr std::size_t kLinearSearchLimit = 64;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// The items above `base`, moved off the stack into a vector of their own
// size.
template <typename Item>
std::vector<Item> take_from(std::vector<Item>& stack, std::size_t base) {
    std::vector<Item> items;
    items.reserve(stack.size() - base);
    std::move(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end(),
              std::back_inserter(items));
    stack.resize(base);
    return items;
}

}  // namespace

ValueBuilder::ValueBuilder() : shapes_(kMaxDepth + 2) {}

ValueBuilder::OpenObject ValueBuilder::begin_object(std::size_t depth) {
    return OpenObject{members_.size(), depth, true, nullptr};
}

std::size_t ValueBuilder::member_name(OpenObject& object, std::string_view name) {
    const std::size_t count = members_.size() - object.base;
    const std::vector<std::string>& shape = shapes_[object.depth];
    if (!(object.follows_shape && count < shape.size() && shape[count] == name)) {
        object.follows_shape = false;
        const std::size_t duplicate = find_member(object, name);
        if (duplicate != kNotFound) {
            return object.base + duplicate;
        }
    }
    members_.push_back(Member{Value(name), Value()});
    if (object.index) {
        object.index->emplace(std::string(name), count);
    }
    return members_.size() - 1;
}

void ValueBuilder::member_value(OpenObject&, std::size_t member, Value value) {
    // A repeated name keeps its first place and takes the last value.
    members_[member].value = std::move(value);
}

std::size_t ValueBuilder::find_member(OpenObject& object, std::string_view name) const {
    const std::size_t count = members_.size() - object.base;
    if (!object.index && count <= kLinearSearchLimit) {
        for (std::size_t i = 0; i < count; ++i) {
            if (members_[object.base + i].key() == name) {
                return i;
            }
        }
        return kNotFound;
    }
    if (!object.index) {
        object.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
        for (std::size_t i = 0; i < count; ++i) {
            object.index->emplace(std::string(members_[object.base + i].key()), i);
        }
    }
    const auto found = object.index->find(std::string(name));
    return found == object.index->end() ? kNotFound : found->second;
}

Value ValueBuilder::end_object(OpenObject& object) {
    const std::size_t count = members_.size() - object.base;
    std::vector<std::string>& shape = shapes_[object.depth];
    if (!object.follows_shape || count != shape.size()) {
        shape.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            shape[i].assign(members_[object.base + i].key());
        }
    }
    return Value(Object(take_from(members_, object.base)));
}

Value ValueBuilder::end_array(OpenArray& array) {
    return Value(take_from(elements_, array.base));
}

}  // namespace json
