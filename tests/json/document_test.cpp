// A document read from a text lives in memory of its own and shares its member
// names; what is taken out of it, copied from it or read after it must stay
// whole however long each lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"

namespace {

using json::Array;
using json::Object;
using json::Value;

// An array of `count` objects, each with the name "k<i>" of its own (so the
// document holds `count` distinct names) and one name they all share.
std::string objects_with_names_of_their_own(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        // Element i carries shared = i and a name used nowhere else. For i = 2: {"shared": 2,
        // "k2": "value of a foreign key 2"}.
        text += (i == 0 ? "" : ",") + std::string("{\"shared\": ") + std::to_string(i) + ", \"k" +
                std::to_string(i) + "\": \"value of a foreign key " + std::to_string(i) + "\"}";
    }
    return text + "]";
}

// Of the 5000 objects, every 499th is checked, at 0, 499, … 4990: eleven objects spread from the
// start of the array to its end.
TEST(Document, ThousandsOfDistinctNamesKeepTheirPlacesAndValues) {
    constexpr int kCount = 5000;
    const Value read = json::parse(objects_with_names_of_their_own(kCount));
    const Array& objects = read.as_array();
    ASSERT_EQ(objects.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; i += 499) {
        const Object& object = objects[static_cast<std::size_t>(i)].as_object();
        ASSERT_EQ(object.size(), 2u);
        // Members keep the order of the text: the shared name first, then the object's own name.
        EXPECT_EQ(object[0].key(), "shared");
        EXPECT_EQ(object[1].key(), "k" + std::to_string(i));
        EXPECT_EQ(object.at("k" + std::to_string(i)).as_string(),
                  "value of a foreign key " + std::to_string(i));
        // find returns nullptr for an absent name, so the next object's name must not show up in
        // this one.
        EXPECT_EQ(object.find("k" + std::to_string(i + 1)), nullptr);
    }
}

// In each case the repeat replaces the value but keeps the place of the name's first appearance,
// so the result holds each distinct name once. For example {"b": 5, "a": 1, "b": 6} gives b = 6
// first, then a.
TEST(Document, ARepeatedNameKeepsOnePlaceWhereverItStands) {
    struct Case {
        std::string text;
        Object expected;
    };
    // The second object follows the shape of the first until the repeat.
    const std::vector<Case> cases = {
        {R"([{"a": 1, "b": 2}, {"a": 1, "a": 3}])", Object{{"a", 3}}},
        {R"([{"a": 1, "b": 2}, {"a": 1, "b": 2, "b": 4}])", Object{{"a", 1}, {"b", 4}}},
        {R"([{"a": 1, "b": 2}, {"b": 5, "a": 1, "b": 6}])", Object{{"b", 6}, {"a", 1}}},
    };
    for (const Case& c : cases) {
        // Index 1 picks the second object, the one that holds the repeat.
        EXPECT_EQ(json::parse(c.text).as_array()[1], Value(c.expected)) << c.text;
    }
}

// Values are moved or copied out of a document inside the inner scope. They are checked after that
// document is destroyed and a second one is read, and then grown, so each must still hold its own
// data.
TEST(Document, WhatIsTakenOutOfADocumentOutlivesIt) {
    const std::string long_text(100, 'x');
    Value taken_array;
    Value taken_text;
    Value taken_number;
    Object copied;
    {
        Value document = json::parse(R"({"data": [{"title": ")" + long_text +
                                     R"(", "id": 123456789012345678901234567890}], "other": 1})");
        Object& top = document.as_object();
        taken_array = std::move(top.at("data"));
        Object& entry = taken_array.as_array()[0].as_object();
        taken_text = std::move(entry.at("title"));
        // id is copied, not moved, so it is still present when the whole entry is copied into
        // copied.
        taken_number = entry.at("id");
        copied = entry;
    }
    // A second document read over the place of the first.
    const Value second = json::parse(R"({"data": [{"title": "another"}]})");
    EXPECT_EQ(taken_text.as_string(), long_text);
    EXPECT_EQ(taken_number.integer_text(), "123456789012345678901234567890");
    EXPECT_EQ(copied.at("id"), taken_number);
    // Appending to the array and adding a member after the document is gone shows that the taken
    // values can still be changed.
    taken_array.as_array().push_back(Value("grown after the document went"));
    taken_array.as_array()[0].as_object().set("new member", Value(long_text));
    EXPECT_EQ(taken_array.as_array()[1].as_string(), "grown after the document went");
    EXPECT_EQ(second.as_object().at("data").as_array()[0].as_object().at("title").as_string(),
              "another");
}

TEST(Document, AnObjectCopiedIntoAnotherDocumentStaysWhenItsSourceIsDropped) {
    Value target = json::parse(R"({"data": [{"song_id": 1, "title": "kept"}]})");
    Array& entries = target.as_object().at("data").as_array();
    {
        const Value source =
            json::parse(R"([{"song_id": 2, "title": "copied from a document now gone",)"
                        R"( "foreign": [1, {"deep": "text longer than fourteen bytes"}]}])");
        // One copy is appended with push_back, and one replaces the existing first entry through
        // Object assignment. Both must equal a fresh read of the same text once source is dropped.
        entries.push_back(source.as_array()[0]);
        entries[0].as_object() = source.as_array()[0].as_object();
    }
    const Value expected =
        json::parse(R"([{"song_id": 2, "title": "copied from a document now gone",)"
                    R"( "foreign": [1, {"deep": "text longer than fourteen bytes"}]}])");
    EXPECT_EQ(entries[0], expected.as_array()[0]);
    EXPECT_EQ(entries[1], expected.as_array()[0]);
    // "foreign" is third in the source as well, so copying keeps the order of members.
    EXPECT_EQ(entries[1].as_object()[2].key(), "foreign");
}

// Objects are equal only with the same names in the same order and equal values. Order, an extra
// member and letter case each make one of the last three cases unequal.
TEST(Document, ObjectsCompareByTheirNamesInOrderAndTheirValues) {
    struct Case {
        Object a;
        Object b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {json::parse(R"({"a": 1, "b": [2]})").as_object(), Object{{"a", 1}, {"b", Array{2}}}, true},
        {Object{{"a", 1}, {"b", 2}}, Object{{"b", 2}, {"a", 1}}, false},
        {Object{{"a", 1}}, Object{{"a", 1}, {"b", 2}}, false},
        {Object{{"a", 1}}, Object{{"A", 1}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

}  // namespace
