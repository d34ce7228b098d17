// A builder for the parser that keeps nothing: the read only checks the text,
// so a file of any size is checked in the memory of one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace json {

struct NothingBuilt {
    struct Item {};
    struct Open {};
    // Numbers are checked against the grammar but never converted.
    static constexpr bool kWantsNumbers = false;

    static Item null() { return {}; }
    static Item boolean(bool) { return {}; }
    static Item whole(std::int64_t) { return {}; }
    static Item whole_digits(std::string_view) { return {}; }
    static Item fraction(double) { return {}; }
    static Item text(std::string_view) { return {}; }

    static Open begin_object(std::size_t) { return {}; }
    static Open member_name(Open&, std::string_view) { return {}; }
    static void member_value(Open&, Open, Item) {}
    static Item end_object(Open&) { return {}; }

    static Open begin_array() { return {}; }
    static void element(Open&, Item) {}
    static Item end_array(Open&) { return {}; }
};

}  // namespace json
