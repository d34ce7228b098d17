/*
 * Checks `song_id_of`, which reads an entry's song_id as a whole number. A missing id gives the
 * fallback the caller passes in. Failures name the entry by its data position and say what kind of
 * JSON value it is.
 */
#include "editor/song_id.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "editor/whole_number_reading.hpp"

namespace {

using mde::editor::song_id_of;
using mde::editor::WholeNumber;

// Returns the error text, or "(no error)" when the read succeeds.
std::string error_of(const json::Value& entry, std::size_t position) {
    try {
        song_id_of(entry, position, WholeNumber(0));
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(SongId, MissingGivesWhatTheCallerAsksFor) {
    const json::Value entry = json::parse(R"({"title": "x"})");
    EXPECT_EQ(song_id_of(entry, 0, WholeNumber(0)), WholeNumber(0));
    EXPECT_EQ(song_id_of(entry, 0, WholeNumber(-1)), WholeNumber(-1));
    // A text id with leading zeros reads as its number: "007" gives 7, not the fallback.
    EXPECT_EQ(song_id_of(json::parse(R"({"song_id": "007"})"), 0, WholeNumber(-1)), WholeNumber(7));
}

TEST(SongId, ErrorsNameTheEntry) {
    struct Case {
        const char* entry;
        std::size_t position;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"song_id": null})", 4, "data[4].song_id: 'null' is not a whole number"},
        {R"({"song_id": "abc"})", 12, "data[12].song_id: 'abc' is not a whole number"},
        {"5", 3, "data[3] is a whole number, not an object"},
        {R"("x")", 0, "data[0] is a text, not an object"},
        {"[]", 1, "data[1] is an array, not an object"},
        {"null", 2, "data[2] is null, not an object"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of(json::parse(c.entry), c.position), c.message);
    }
    // A bad text id throws `NotAWholeNumber`. `error_of` catches it as a `std::runtime_error`.
    EXPECT_THROW(song_id_of(json::parse(R"({"song_id": "abc"})"), 0, WholeNumber(0)),
                 mde::editor::NotAWholeNumber);
}

}  // namespace
