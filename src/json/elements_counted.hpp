// A builder for the parser that keeps nothing but one number: how many
// elements the array holds that the top-level object names by a given
// member name. A check of a file just written learns with it, in the same
// single reading, that the file holds as many entries as were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace json {

class ElementsCounted {
  public:
    ElementsCounted() = default;
    explicit ElementsCounted(std::string_view counted_name) : counted_name_(counted_name) {}

    struct Item {
        // The elements of an array; for the top-level object, those of its
        // counted member (its last value, as a repeated name keeps it).
        std::optional<std::size_t> elements;
        bool top_object = false;
    };
    struct Open {
        std::size_t count = 0;
        bool top = false;
        bool counted = false;  // a member: the counted one of the top object
        std::optional<std::size_t> counted_elements;
    };
    static constexpr bool kWantsNumbers = false;

    static Item null() { return {}; }
    static Item boolean(bool) { return {}; }
    static Item whole(std::int64_t) { return {}; }
    static Item whole_digits(std::string_view) { return {}; }
    static Item fraction(double) { return {}; }
    static Item text(std::string_view) { return {}; }

    static Open begin_object(std::size_t depth) {
        Open object;
        object.top = depth == 1;
        return object;
    }
    Open member_name(Open& object, std::string_view name) const {
        Open member;
        member.counted = object.top && name == counted_name_;
        return member;
    }
    static void member_value(Open& object, Open member, Item value) {
        if (member.counted) {
            object.counted_elements = value.elements;
        }
    }
    static Item end_object(Open& object) {
        return object.top ? Item{object.counted_elements, true} : Item{};
    }

    static Open begin_array() { return {}; }
    static void element(Open& array, Item) { ++array.count; }
    static Item end_array(Open& array) { return {array.count, false}; }

  private:
    std::string_view counted_name_;
};

}  // namespace json
