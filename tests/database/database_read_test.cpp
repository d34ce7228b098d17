/*
 * Tests mde::read_json, which returns the whole top level of a database file, and its round trip
 * through mde::write_json. The top level must be an object with data_ver and an array named data;
 * otherwise the path followed by the fixed kBadShape message is thrown. Reader and system errors
 * pass through with the path. save_copy reads a file and writes it back as a save does, which lets
 * the tests check that a file already in the fixed layout comes back byte for byte and that a
 * hand-made file is brought into that layout and then stays unchanged. On POSIX, opening a
 * database also removes hidden temporary files that dead saves left beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "json/writer.hpp"
#include "support/paths.hpp"
#include "support/temporary_name.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Object;
using json::Value;

const std::string kBadShape = "JSONフォーマットが不正です（{data_ver, data: []} 必須）";

// Reads the whole file in binary so that CR LF and other bytes compare exactly.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DatabaseRead : public ::testing::Test {
  protected:
    // Paths are converted to UTF-8 because the functions under test take UTF-8 strings.
    std::string path(const std::string& name) const { return mde::path_to_utf8(dir_ / name); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary ofstream closes at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return path(name);
    }
    // Reads a database and writes it back as a save does.
    std::string save_copy(const std::string& from, const std::string& to) const {
        // Only data_ver and data are passed to write_json, so other top-level members such as
        // "other" are dropped by a save.
        const Value top = mde::read_json(from);
        const Object& object = top.as_object();
        mde::write_json(to, object.at("data_ver"), object.at("data").as_array());
        return read_bytes(to);
    }

    mde::testing::TempDir temp_;
    // This is a reference into temp_, so temp_ must stay declared first, as members are
    // initialised in declaration order.
    const fs::path& dir_ = temp_.path();
};

TEST_F(DatabaseRead, ReturnsTheWholeTopLevelAsRead) {
    // A string data_ver, mixed values in data and an extra member are all accepted, and the
    // expected object keeps the file's member order.
    const std::string file =
        write("music_data.json",
              R"({"data": [1, "x", {"song_id": 7}], "extra": {"a": 1}, "data_ver": "v2"})");
    EXPECT_EQ(mde::read_json(file),
              Value(Object{{"data", Value(Array{1, "x", Value(Object{{"song_id", 7}})})},
                           {"extra", Value(Object{{"a", 1}})},
                           {"data_ver", "v2"}}));
}

TEST_F(DatabaseRead, RefusesATopLevelOfAnotherShape) {
    // Each text lacks the required shape in a different way; the last one shows that member names
    // are case-sensitive.
    const std::vector<std::string> texts = {
        "[]",
        "32",
        "null",
        R"({"data": []})",
        R"({"data_ver": 32})",
        R"({"data_ver": 32, "data": {}})",
        R"({"data_ver": 32, "data": null})",
        R"({"Data_ver": 32, "data": []})",
    };
    for (const auto& text : texts) {
        const std::string file = write("music_data.json", text);
        try {
            mde::read_json(file);
            ADD_FAILURE() << "no error for: " << text;
        } catch (const std::runtime_error& e) {
            // The message is the path, a colon and kBadShape, whatever the fault in the shape.
            EXPECT_EQ(std::string(e.what()), file + ": " + kBadShape) << text;
        }
    }
}

TEST_F(DatabaseRead, PassesOnTheReadersAndTheSystemsErrors) {
    const std::string broken = write("broken.json", "{\"data_ver\": 32,\n \"data\": [}");
    EXPECT_THROW(
        {
            try {
                mde::read_json(broken);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), broken + ": expected a value at line 2 column 11");
                // Rethrown so that EXPECT_THROW still sees a std::runtime_error after the text has
                // been checked.
                throw;
            }
        },
        std::runtime_error);
    const std::string missing = path("missing.json");
    try {
        mde::read_json(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Only the path is required, as the system's wording is not fixed.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST_F(DatabaseRead, WritesBackTheFileItReadByteForByte) {
    const fs::path fixture = fs::path(MDE_SOURCE_DIR) / "tests" / "fixtures" / "default_entry.json";
    std::string text = read_bytes(fixture);
    ASSERT_FALSE(text.empty());
    // Where write_json ends lines with kNativeNewline rather than LF, every LF in the fixture is
    // converted first so that a byte-for-byte round trip is possible.
    if (std::string(json::kNativeNewline) != "\n") {
        std::string native;
        for (char c : text) {
            native += c == '\n' ? std::string(json::kNativeNewline) : std::string(1, c);
        }
        text = native;
    }
    const std::string file = write("music_data.json", text);
    EXPECT_EQ(save_copy(file, path("saved.json")), text);
}

// What a person's editor or another tool may leave: odd spacing, CR LF, known
// keys out of order with foreign keys among them, escapes, a repeated name,
// "data" first and a further top-level member.
TEST_F(DatabaseRead, BringsAHandMadeFileIntoTheFixedLayout) {
    // The entry opens with a foreign key and lists the known keys in reverse KEY_ORDER, so the
    // writer must reorder them.
    std::string entry = "{\r\n\t\"zz_note\" : \"\\u66f2\\/memo\",";
    // i-- > 0 counts from size - 1 down to 0 without the unsigned index wrapping in the condition.
    for (std::size_t i = mde::KEY_ORDER.size(); i-- > 0;) {
        const std::string key(mde::KEY_ORDER[i]);
        if (key == "afp_data") {
            entry += "\"afp_data\":[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"],";
        } else if (key == "title") {
            entry += "\"title\":\"\\ud83c\\udfb5 \\u3042\",\r\n";
        } else if (key == "genre" || key == "artist" || key == "title_ascii" ||
                   key == "bga_filename") {
            entry += "\"" + key + "\":\"\",";
        } else {
            // Every remaining key gets -0, with extra spaces around the colon and before the
            // comma.
            entry += "  \"" + key + "\"  :  -0 ,";
        }
        // A second foreign key sits among the known ones; the expected entry puts both foreign
        // keys after all KEY_ORDER keys, in the order they appear.
        if (i == 20) {
            // The expected entry shows 1.50 and 1E2 read as 1.5 and 100.0, 1e400 as infinity, NaN
            // kept, and the 30-digit integer kept from its digits.
            entry += "\"a_extra\": [1.50, 1E2, 1e400, NaN, 123456789012345678901234567890],";
        }
    }
    // song_id was already given -0 by the loop; the expected value of 5 shows that the later of
    // two repeated names wins.
    entry += "\"song_id\": 5}";
    const std::string file = write(
        "hand_made.json", "{ \"data\" : [" + entry + "] ,\r\n\"other\": 1, \"data_ver\": 32 }");

    // The expected file is written by write_json itself, so only the reading side's normalisation
    // is under test here.
    Object expected_entry;
    for (const auto& key : mde::KEY_ORDER) {
        expected_entry.append(key, mde::DEFAULT_ENTRY().at(key));
    }
    expected_entry.at("song_id") = Value(5);
    // The surrogate-pair escape must become one four-byte UTF-8 sequence.
    expected_entry.at("title") = Value("\xF0\x9F\x8E\xB5 あ");
    expected_entry.at("splittable_diff") = Value(0);
    expected_entry.at("volume") = Value(0);
    for (const auto& prefix : mde::CHART_PREFIXES) {
        expected_entry.at(std::string(prefix) + "_ident") = Value(0);
    }
    expected_entry.append("zz_note", "曲/memo");
    expected_entry.append(
        "a_extra", Value(Array{1.5, 100.0, Value(std::numeric_limits<double>::infinity()),
                               Value(std::numeric_limits<double>::quiet_NaN()),
                               Value::integer_from_digits("123456789012345678901234567890")}));
    mde::write_json(path("expected.json"), Value(32), Array{Value(expected_entry)});
    const std::string expected = read_bytes(path("expected.json"));

    const std::string first = save_copy(file, path("first.json"));
    EXPECT_EQ(first, expected);
    // Each array element goes on its own line, indented by 16 spaces, with the numbers written as
    // shown.
    EXPECT_NE(
        first.find("\"a_extra\": [" + std::string(json::kNativeNewline) + "                1.5," +
                   json::kNativeNewline + "                100.0," + json::kNativeNewline +
                   "                Infinity," + json::kNativeNewline + "                NaN," +
                   json::kNativeNewline + "                123456789012345678901234567890"),
        std::string::npos)
        << first;
    // Saving the saved file again changes nothing, so the layout is a fixed point.
    EXPECT_EQ(save_copy(path("first.json"), path("second.json")), first);
}

#ifndef _WIN32

// A save killed part-way through leaves its hidden temporary file beside the
// database; opening the database clears away those of processes that have
// gone, whether the database reads or not, and through a link.
TEST_F(DatabaseRead, OpeningRemovesWhatKilledSavesLeftBeside) {
    // A child that exits at once and is then reaped gives a process id that no longer runs, used
    // to name a dead save's temporary file.
    const pid_t dead = ::fork();
    ASSERT_NE(dead, -1);
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string here = mde::temporary_file_machine();
    const std::string gone = mde::temporary_file_name("music_data.json", here, dead, 0);
    // gone belongs to the reaped child, running to this test's live parent, and other to a
    // different database, so only gone may be removed.
    const std::string running = mde::temporary_file_name("music_data.json", here, ::getppid(), 0);
    const std::string other = mde::temporary_file_name("other.json", here, dead, 0);
    const struct {
        const char* name;
        std::string content;
        bool through_link;
    } cases[] = {
        {"readable", "{\"data_ver\": 32, \"data\": []}", false},
        {"not JSON", "{", false},
        {"through a link", "{\"data_ver\": 32, \"data\": []}", true},
    };
    for (const auto& c : cases) {
        fs::create_directory(dir_ / "db");
        write("db/music_data.json", c.content);
        // Each case starts from a fresh db holding all three leftovers.
        for (const std::string& name : {gone, running, other}) {
            write("db/" + name, "part of a database");
        }
        std::string opened = path("db/music_data.json");
        if (c.through_link) {
            // The link sits outside db, so the cleanup must follow it to the directory of the real
            // database.
            fs::create_symlink("db/music_data.json", dir_ / "link.json");
            opened = path("link.json");
        }
        // A file that does not read as a database throws, and the cleanup must happen anyway, so
        // the error is ignored here.
        try {
            mde::read_json(opened);
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(fs::exists(dir_ / "db" / gone)) << c.name;
        EXPECT_TRUE(fs::exists(dir_ / "db" / running)) << c.name;
        EXPECT_TRUE(fs::exists(dir_ / "db" / other)) << c.name;
        // Removed so that the next case, including its creation of the link, starts clean.
        fs::remove_all(dir_ / "db");
        fs::remove(dir_ / "link.json");
    }
}

#endif

}  // namespace
