// The builder that makes a Value of what the parser reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/value.hpp"

namespace json {

class ValueBuilder {
  public:
    using Item = Value;
    static constexpr bool kWantsNumbers = true;

    // An object being read: where its members begin on the stack, and what
    // is known of its names so far.
    struct OpenObject {
        std::size_t base;
        std::size_t depth;
        bool follows_shape = true;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };
    struct OpenArray {
        std::size_t base;
    };

    ValueBuilder();

    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(b); }
    static Value whole(std::int64_t i) { return Value(i); }
    static Value whole_digits(std::string_view digits) {
        return Value::integer_from_digits(digits);
    }
    static Value fraction(double d) { return Value(d); }
    static Value text(std::string_view t) { return Value(t); }

    OpenObject begin_object(std::size_t depth);
    // The stack position of the member `name` names: a new one, or the
    // first place of a repeated name, whose value the last one replaces.
    std::size_t member_name(OpenObject& object, std::string_view name);
    void member_value(OpenObject& object, std::size_t member, Value value);
    Value end_object(OpenObject& object);

    OpenArray begin_array() { return {elements_.size()}; }
    void element(OpenArray&, Value value) { elements_.push_back(std::move(value)); }
    Value end_array(OpenArray& array);

  private:
    std::size_t find_member(OpenObject& object, std::string_view name) const;

    // Members and elements of the objects and arrays being read, innermost on
    // top; each takes its own range off when it closes, sized exactly.
    std::vector<Member> members_;
    std::vector<Value> elements_;
    // Per depth, the member names of the last object read there. The entries
    // of a database share their names in order, so a name that matches its
    // place in the previous object needs no search for an earlier duplicate.
    std::vector<std::vector<std::string>> shapes_;
};

}  // namespace json
