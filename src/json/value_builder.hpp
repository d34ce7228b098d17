// The builder that makes a Value of what the parser reads. The document's
// values live in an arena of its own, and its member names are the stored
// Names, each looked up once per place in an object shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/arena.hpp"
#include "json/name.hpp"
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
        std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index;
    };
    struct OpenArray {
        std::size_t base;
    };

    ValueBuilder();
    ~ValueBuilder();
    ValueBuilder(const ValueBuilder&) = delete;
    ValueBuilder& operator=(const ValueBuilder&) = delete;

    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(b); }
    static Value whole(std::int64_t i) { return Value(i); }
    Value whole_digits(std::string_view digits) {
        return Value::integer_from_digits(digits, *arena_);
    }
    static Value fraction(double d) { return Value(d); }
    Value text(std::string_view t) { return Value::text_in(t, *arena_); }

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
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    std::size_t find_member(OpenObject& object, Name name) const;

    Arena* arena_;
    // Members and elements of the objects and arrays being read, innermost on
    // top; each takes its own range off when it closes, sized exactly.
    std::vector<Member> members_;
    std::vector<Value> elements_;
    // Per depth, the member names of the last object read there. The entries
    // of a database share their names in order, so a name that matches its
    // place in the previous object is neither looked up nor searched for
    // among the earlier members.
    std::vector<std::vector<Name>> shapes_;
};

}  // namespace json
