/*
 * Tests mde::check_written_json, which compares the file at a path with the WrittenJson that
 * mde::write_json returned for it. Each case rewrites the file and reads the outcome through
 * error_of, where an empty string means the file passed. A wrong size is reported with both byte
 * counts, and same-size content that differs gets a shorter message. A file the JSON reader would
 * reject is refused with the reader's own error, and near_reader_limits shows when write_json
 * wrote something at the edge of what the reader takes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "json/reader.hpp"
#include "support/files.hpp"
#include "support/paths.hpp"
#include "support/work_dir.hpp"

namespace {

// Turns a pass into "" and any std::exception into its message, so outcomes compare as strings.
std::string error_of(const std::string& path, const mde::WrittenJson& written) {
    try {
        mde::check_written_json(path, written);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

void write_text(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes exact, with no line ends translated, so the sizes compared are
    // the real ones.
    std::ofstream out(mde::path_from_utf8(path), std::ios::binary);
    out << text;
}

// What write_json() wrote passes; a file torn, changed in one byte, grown or
// replaced by another database is refused, naming the file.
TEST(CheckWrittenJson, PassesTheWrittenFileAndRefusesAnyOther) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("music_data.json");
    const json::Array entries(3, json::Value(mde::DEFAULT_ENTRY()));
    const mde::WrittenJson written = mde::write_json(path, json::Value(32), entries);
    EXPECT_EQ(error_of(path, written), "");
    const std::string bytes = mde::read_file(path);
    // bytes.size is the byte count write_json recorded, which must equal the file as read back.
    ASSERT_EQ(written.bytes.size, bytes.size());
    EXPECT_FALSE(written.near_reader_limits);

    const std::string differs = path + ": the written file differs from what was written";
    // The expected size message; for example, half of a 100-byte file gives " (50 bytes where 100
    // were written)" after the common text.
    const auto sizes = [&](std::size_t found) {
        return differs + " (" + std::to_string(found) + " bytes where " +
               std::to_string(bytes.size()) + " were written)";
    };
    std::string changed_in_the_middle = bytes;
    // Flipping the low bit keeps the size, so only a content comparison can catch this change.
    changed_in_the_middle[bytes.size() / 2] ^= 0x01;
    std::string changed_at_the_end = bytes;
    // Same size with a different final byte, so the content comparison must reach the very last
    // byte.
    changed_at_the_end.back() = ' ';
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"torn in half", bytes.substr(0, bytes.size() / 2), sizes(bytes.size() / 2)},
        {"its last byte missing", bytes.substr(0, bytes.size() - 1), sizes(bytes.size() - 1)},
        {"empty", "", sizes(0)},
        {"one byte changed", changed_in_the_middle, differs},
        {"the last byte changed", changed_at_the_end, differs},
        {"one byte more", bytes + "\n", sizes(bytes.size() + 1)},
        {"another database", R"({"data_ver": 1, "data": []})", sizes(27)},
    };
    // The other database is 27 bytes long, so it is reported as a size mismatch.
    for (const Case& c : cases) {
        write_text(path, c.text);
        EXPECT_EQ(error_of(path, written), c.error) << c.name;
    }
    // With the original bytes back, the same WrittenJson passes again.
    write_text(path, bytes);
    EXPECT_EQ(error_of(path, written), "");
}

// A whole number longer than the reader takes is written, and then refused
// by the reader's own error: the editor could not open the file again. The
// longest it takes, of either sign, needs no second reading.
TEST(CheckWrittenJson, RefusesWhatTheReaderWouldNotReadBack) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("music_data.json");
    json::Object entry = mde::DEFAULT_ENTRY();
    // The sign does not count toward kMaxIntegerDigits, so a minus sign plus that many nines still
    // reads back.
    for (const std::string sign : {"", "-"}) {
        entry.set("volume", json::Value::integer_from_digits(
                                sign + std::string(json::kMaxIntegerDigits, '9')));
        const mde::WrittenJson readable =
            mde::write_json(path, json::Value(32), json::Array{json::Value(entry)});
        EXPECT_FALSE(readable.near_reader_limits) << sign;
        EXPECT_EQ(error_of(path, readable), "") << sign;
    }
    // One digit more than the reader accepts: write_json still writes the number but sets
    // near_reader_limits.
    entry.set("volume",
              json::Value::integer_from_digits(std::string(json::kMaxIntegerDigits + 1, '9')));
    const mde::WrittenJson unreadable =
        mde::write_json(path, json::Value(32), json::Array{json::Value(entry)});
    EXPECT_TRUE(unreadable.near_reader_limits);
    const std::string error = error_of(path, unreadable);
    // rfind at position 0 tests that the message starts with the path and ": "; the " at line "
    // part shows that the reader's located error follows.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0U) << error;
    EXPECT_NE(error.find(" at line "), std::string::npos) << error;
}

TEST(CheckWrittenJson, AMissingFileIsReportedWithItsPath) {
    const mde::testing::TempDir dir;
    const std::string path = dir.file("gone.json");
    // A default WrittenJson is enough because the file cannot be opened; the message must contain
    // the path.
    EXPECT_NE(error_of(path, {}).find(path), std::string::npos);
}

}  // namespace
