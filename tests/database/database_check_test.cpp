#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "support/paths.hpp"
#include "support/work_dir.hpp"

namespace {

std::string error_of(const std::string& path, std::size_t entries) {
    try {
        mde::check_written_json(path, entries);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(mde::path_from_utf8(path), std::ios::binary);
    out << text;
}

// What write_json() wrote passes; a file that differs from it in what the
// check can see is refused, naming the file.
TEST(CheckWrittenJson, PassesTheWrittenFileAndRefusesAnyOther) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("music_data.json");
    const json::Array entries(3, json::Value(mde::DEFAULT_ENTRY()));
    mde::write_json(path, json::Value(32), entries);
    EXPECT_EQ(error_of(path, 3), "");
    EXPECT_EQ(error_of(path, 2), path + ": the written file holds 3 entries where 2 were written");

    struct Case {
        std::string text;
        std::size_t entries;
        std::string error;  // after the path and ": "
    };
    const std::vector<Case> cases = {
        {R"({"data_ver": 1, "data": []})", 0, ""},
        {R"({"data_ver": 1, "data": [{"data": [1, 2]}, [3], 4]})", 3, ""},
        // A repeated name keeps its last value, as the reader keeps it.
        {R"({"data": [1], "data_ver": 1, "data": [1, 2]})", 2, ""},
        {R"({"data": [1], "data_ver": 1, "data": [1, 2]})", 1,
         "the written file holds 2 entries where 1 were written"},
        {R"([1, 2])", 2, "the written file holds no entry list where 2 were written"},
        {R"({"data_ver": 1, "data": {"a": 1}})", 1,
         "the written file holds no entry list where 1 were written"},
        {R"({"data_ver": 1})", 0, "the written file holds no entry list where 0 were written"},
        {R"({"data_ver": 1, "data": [1,]})", 1, "expected a value at line 1 column 28"},
        {"{\"data\": [\"\xff\"]}", 1, "not valid UTF-8: byte 0xFF at line 1 column 12"},
    };
    for (const Case& c : cases) {
        write_text(path, c.text);
        EXPECT_EQ(error_of(path, c.entries), c.error.empty() ? "" : path + ": " + c.error)
            << c.text;
    }
}

TEST(CheckWrittenJson, AMissingFileIsReportedWithItsPath) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("gone.json");
    EXPECT_NE(error_of(path, 0).find(path), std::string::npos);
}

}  // namespace
