/*
 * Checks that write_json produces the database text byte for byte, with known keys in key order
 * and foreign keys behind them, and that every refusal or file-system failure leaves the old file
 * as it was. The helpers rebuild the expected text from a golden fixture, using the platform's
 * newline, and splice foreign member lines into its entry block. The fixture class gives each test
 * its own temporary folder, and the folder's listing shows that nothing is left beside the
 * database. On POSIX, forked children stand in for a full disk, a dead saver and an editor in
 * another PID namespace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "json/writer.hpp"
#include "support/paths.hpp"
#include "support/replacing_file.hpp"
#include "support/temporary_file.hpp"
#include "support/temporary_name.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Object;
using json::Value;

// Reads in binary mode so that newlines reach the comparison exactly as they were written; a
// missing file yields an empty string rather than an exception.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary mode keeps the bytes exactly as given, with no newline translation on any platform.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Text written with "\n" as it comes out on this platform.
std::string native(const std::string& text) {
    // Each "\n" becomes the platform newline and any "\r" is dropped, so a fixture checked out
    // with either line ending gives the same result.
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += json::kNativeNewline;
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// The database of DEFAULT_ENTRY alone with data_ver 32, as it must be written.
std::string default_entry_file() {
    // Found in the source folder, wherever the test runs.
    const fs::path fixtures = fs::path(MDE_SOURCE_DIR) / "tests" / "fixtures";
    // A missing fixture reads as an empty string instead of throwing, which is why emptiness is
    // checked explicitly.
    const std::string text = read_bytes(fixtures / "default_entry.json");
    EXPECT_FALSE(text.empty()) << "fixture default_entry.json not found";
    return native(text);
}

// The golden file's entry block ("{" to "}" at eight spaces), with foreign
// member lines put behind "afp_data".
std::string default_entry_block(const std::vector<std::string>& foreign_lines) {
    const std::string text = default_entry_file();
    const std::string nl = json::kNativeNewline;
    // The block starts at the first entry's opening brace, eight spaces deep, and ends just before
    // the newline that precedes the closing "    ]" and "}" of the data array.
    const std::size_t begin = text.find("        {");
    const std::size_t end = text.find(nl + "    ]" + nl + "}");
    std::string block = text.substr(begin, end - begin);
    if (!foreign_lines.empty()) {
        // The last match of this text is the close of afp_data followed by the close of the entry,
        // so the foreign lines go after afp_data. For two foreign lines a and b, the result is
        // "]," then "a," then "b", then the entry's "}".
        const std::string close = nl + "            ]" + nl + "        }";
        std::string tail = nl + "            ],";
        for (std::size_t i = 0; i < foreign_lines.size(); ++i) {
            tail +=
                nl + "            " + foreign_lines[i] + (i + 1 < foreign_lines.size() ? "," : "");
        }
        // rfind picks the entry's own closing, not an inner array's closing at the same depth.
        block.replace(block.rfind(close), close.size(), tail + nl + "        }");
    }
    return block;
}

std::string database_text(const std::vector<std::string>& blocks) {
    const std::string nl = json::kNativeNewline;
    // Blocks are joined by a comma and newline, and the last block gets only a newline, as the
    // writer lays out an array of several entries.
    std::string text = "{" + nl + "    \"data_ver\": 32," + nl + "    \"data\": [" + nl;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        text += blocks[i] + (i + 1 < blocks.size() ? "," + nl : nl);
    }
    return text + "    ]" + nl + "}";
}

// Wraps a fresh DEFAULT_ENTRY object as a JSON value for use as an array element.
Value default_entry() {
    return Value(mde::DEFAULT_ENTRY());
}

class DatabaseWrite : public ::testing::Test {
  protected:
    // Paths pass to write_json as UTF-8 strings, as the code under test takes them.
    std::string path(const std::string& name = "music_data.json") const {
        return mde::path_to_utf8(dir_ / name);
    }
    // The names are sorted so that comparisons do not depend on the order of the directory
    // listing.
    std::vector<std::string> names_in_dir() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(dir_)) {
            names.push_back(mde::path_to_utf8(item.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A write that must fail: the old file stays byte for byte, nothing
    // else appears beside it, and the message holds `expected`.
    void expect_refused(const Array& entries, const std::string& expected) {
        // The old text differs from anything write_json produces, so a partial or finished write
        // would show up in the byte comparison.
        const std::string old_text = "{\"data_ver\": 1, \"data\": []}";
        write_bytes(path(), old_text);
        try {
            mde::write_json(path(), Value(32), entries);
            ADD_FAILURE() << "no error, expected: " << expected;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        EXPECT_EQ(read_bytes(path()), old_text);
        // Checking that the database is the only name left proves that no temporary file or backup
        // survived the refusal.
        EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
    }

    mde::testing::TempDir temp_;
    // Declared after temp_, so it refers to a folder that already exists when it is initialised;
    // the reference stays valid for the fixture's lifetime.
    const fs::path& dir_ = temp_.path();
};

TEST_F(DatabaseWrite, WritesTheDefaultEntryDatabaseByteForByte) {
    mde::write_json(path(), Value(32), Array{default_entry()});
    const std::string text = read_bytes(path());
    EXPECT_EQ(text, default_entry_file());
    // 57 newlines: with a two-byte platform newline each adds one byte, so 1433 + 57 = 1490.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 57);
    EXPECT_EQ(text.size(), std::string(json::kNativeNewline).size() == 1 ? 1433u : 1490u);
}

TEST_F(DatabaseWrite, WritesAnEmptyDatabaseInFourLines) {
    mde::write_json(path(), Value(32), Array{});
    // An empty data array is written as "[]" on its own line, not opened and closed over two
    // lines.
    EXPECT_EQ(read_bytes(path()), native("{\n    \"data_ver\": 32,\n    \"data\": []\n}"));
}

TEST_F(DatabaseWrite, ReplacesALongerFileWhole) {
    // The old content is far longer than the new text. Byte equality then shows that no tail of
    // x's survives, and the listing shows that no temporary file is left.
    write_bytes(path(), std::string(100000, 'x'));
    mde::write_json(path(), Value(32), Array{default_entry()});
    EXPECT_EQ(read_bytes(path()), default_entry_file());
    EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
}

TEST_F(DatabaseWrite, WritesDataVersionOfAnyKindUnchanged) {
    struct Case {
        Value data_ver;
        std::string line;
    };
    // Each kind of data_ver is written unchanged. An object is indented one level deeper under
    // "data_ver", with its closing brace back at four spaces.
    const std::vector<Case> cases = {
        {Value("32"), "\"data_ver\": \"32\","},
        {Value(nullptr), "\"data_ver\": null,"},
        {Value(2.5), "\"data_ver\": 2.5,"},
        {Value(Object{{"major", 1}}), "\"data_ver\": {\n        \"major\": 1\n    },"},
    };
    for (const Case& c : cases) {
        mde::write_json(path(), c.data_ver, Array{});
        EXPECT_EQ(read_bytes(path()), native("{\n    " + c.line + "\n    \"data\": []\n}"));
    }
}

TEST_F(DatabaseWrite, PutsForeignKeysBehindTheKnownKeys) {
    Object entry = mde::DEFAULT_ENTRY();
    // The foreign keys come out after afp_data in the order they were appended. The nested array
    // follows the same four-space indentation as the known keys.
    entry.append("zz_memo", "x");
    entry.append("extra", Array{1});
    mde::write_json(path(), Value(32), Array{Value(entry), default_entry()});
    EXPECT_EQ(read_bytes(path()),
              database_text(
                  {default_entry_block({"\"zz_memo\": \"x\"",
                                        native("\"extra\": [\n                1\n            ]")}),
                   default_entry_block({})}));
}

TEST_F(DatabaseWrite, PutsKnownKeysOutOfOrderIntoKeyOrder) {
    // Known keys backwards, with foreign keys before, among and after them.
    Object entry;
    entry.append("first_foreign", 1);
    // Counting down with i-- > 0 visits every index from size minus one to zero without an
    // unsigned wrap.
    for (std::size_t i = mde::KEY_ORDER.size(); i-- > 0;) {
        entry.append(mde::KEY_ORDER[i], mde::DEFAULT_ENTRY().at(mde::KEY_ORDER[i]));
        // Puts one foreign key in the middle of the known keys, so the test covers foreign keys
        // before, among and after them.
        if (i == 20) {
            entry.append("middle_foreign", "m");
        }
    }
    entry.append("last_foreign", nullptr);
    mde::write_json(path(), Value(32), Array{default_entry(), Value(entry)});
    EXPECT_EQ(
        read_bytes(path()),
        database_text({default_entry_block({}),
                       default_entry_block({"\"first_foreign\": 1", "\"middle_foreign\": \"m\"",
                                            "\"last_foreign\": null"})}));
}

// The message names the first key missing in KEY_ORDER, not the first one removed. Removing
// afp_data and title reports title, so title comes earlier in key order. The empty third entry is
// never named, because the error stops at data[1].
TEST_F(DatabaseWrite, NamesTheFirstMissingKeyInKeyOrder) {
    struct Case {
        std::vector<std::string> removed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"volume"}, "data[1] lacks the key \"volume\""},
        {{"afp_data", "title"}, "data[1] lacks the key \"title\""},
        {{"song_id"}, "data[1] lacks the key \"song_id\""},
    };
    for (const Case& c : cases) {
        Object entry = mde::DEFAULT_ENTRY();
        for (const std::string& key : c.removed) {
            entry.erase(key);
        }
        expect_refused(Array{default_entry(), Value(entry), Value(Object{})}, c.expected);
    }
}

TEST_F(DatabaseWrite, RefusesAnEntryThatIsNotAnObject) {
    // Three valid entries come first, so the refused element is always reported as data[3],
    // whatever its type: number, string, array or null.
    for (const Value& element : {Value(5), Value("text"), Value(Array{}), Value(nullptr)}) {
        expect_refused(Array{default_entry(), default_entry(), default_entry(), element},
                       "data[3] is not an object");
    }
}

// Whatever the file held is written back: a lone surrogate in any place
// goes out as its escape and reads back as the same lone surrogate.
TEST_F(DatabaseWrite, WritesALoneSurrogateBackInEveryPlace) {
    const std::string lone = "\xED\xA0\xBC";  // U+D83C
    struct Case {
        const char* place;
        Value data_ver;
        Object entry;
        const char* expected;
    };
    // Builds a DEFAULT_ENTRY changed by one edit, so each case differs from a valid entry only at
    // the place under test.
    const auto entry_with = [](const std::function<void(Object&)>& change) {
        Object entry = mde::DEFAULT_ENTRY();
        change(entry);
        return entry;
    };
    const std::vector<Case> cases = {
        {"a known text", Value(32),
         entry_with([&](Object& e) { e.set("title", "X" + lone + "Y"); }),
         R"("title": "X\ud83cY")"},
        {"afp_data", Value(32),
         entry_with([&](Object& e) { e.at("afp_data").as_array()[2] = Value(lone); }),
         R"("\ud83c")"},
        {"a foreign key's name", Value(32),
         entry_with([&](Object& e) { e.append("memo" + lone, 1); }), R"("memo\ud83c": 1)"},
        {"a foreign key's value", Value(32), entry_with([&](Object& e) {
             e.append("memo", Array{Object{{"n", lone}}});
         }),
         R"("n": "\ud83c")"},
        {"a name in a foreign object", Value(32), entry_with([&](Object& e) {
             e.append("memo", Object{{lone, lone}});
         }),
         R"("\ud83c": "\ud83c")"},
        {"data_ver", Value(lone), mde::DEFAULT_ENTRY(), R"("data_ver": "\ud83c")"},
        {"a name in data_ver", Value(Object{{lone, 1}}), mde::DEFAULT_ENTRY(), R"("\ud83c": 1)"},
    };
    // Each case checks two things: the escape appears in the text, and read_json restores the same
    // value. The lone surrogate must survive the round trip unchanged.
    for (const Case& c : cases) {
        mde::write_json(path(), c.data_ver, Array{Value(c.entry)});
        const std::string text = read_bytes(path());
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.place << ":\n" << text;
        const Value back = mde::read_json(path());
        EXPECT_EQ(back.as_object().at("data_ver"), c.data_ver) << c.place;
        EXPECT_EQ(back.as_object().at("data").as_array().at(0), Value(c.entry)) << c.place;
    }
}

// A refusal found after megabytes of text have gone to the new file: the
// database stays as it was and what was written of the new one goes.
TEST_F(DatabaseWrite, ARefusalLateInALargeDatabaseLeavesTheOldFile) {
    // 5000 copies put the refused entry at index 4999, after most of the text has gone to the new
    // file.
    Array entries(5000, default_entry());
    Object lacking = mde::DEFAULT_ENTRY();
    lacking.erase("volume");
    // Both kinds of refusal are tried at the very end: a missing key and a non-object.
    for (const Value& last : {Value(lacking), Value(7)}) {
        entries.back() = last;
        expect_refused(entries, "data[4999]");
    }
}

// With a directory in the way the write must fail and name the path. The directory is kept, and it
// stays empty, so no temporary file was made inside it.
TEST_F(DatabaseWrite, FailsCleanlyOnADirectoryAtThePath) {
    fs::create_directory(path());
    try {
        mde::write_json(path(), Value(32), Array{default_entry()});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_TRUE(fs::is_empty(path()));
    EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
}

TEST_F(DatabaseWrite, FailsCleanlyInAMissingDirectory) {
    // The parent folder does not exist, so the temporary file cannot be made either. The message
    // must name the full path, and the test folder stays empty.
    const std::string missing = path("no_such_folder/music_data.json");
    try {
        mde::write_json(missing, Value(32), Array{});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_TRUE(names_in_dir().empty());
}

#ifndef _WIN32

// A bare file name has an empty parent path, and the write must still go to the working directory.
// The working directory is restored before the checks so that later tests and the fixture's
// cleanup are not affected.
TEST_F(DatabaseWrite, WritesAPathWithoutDirectoryPartInTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    EXPECT_NO_THROW(mde::write_json("music_data.json", Value(32), Array{default_entry()}));
    fs::current_path(before);
    EXPECT_EQ(read_bytes(path()), default_entry_file());
    EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
}

TEST_F(DatabaseWrite, KeepsThePermissionBitsOfTheOldFile) {
    // Two modes whose read bits differ by group and by others. Both must carry over to the
    // replacement file exactly.
    for (fs::perms mode : {fs::perms(0640), fs::perms(0604)}) {
        write_bytes(path(), "{}");
        fs::permissions(path(), mode);
        mde::write_json(path(), Value(32), Array{default_entry()});
        EXPECT_EQ(fs::status(path()).permissions(), mode);
        EXPECT_EQ(read_bytes(path()), default_entry_file());
    }
}

TEST_F(DatabaseWrite, GivesANewFileTheDefaultPermissionBits) {
    // umask can only be read by setting it, so it is set and at once restored. With a mask of 022
    // the new file is expected to be 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    mde::write_json(path(), Value(32), Array{});
    EXPECT_EQ(fs::status(path()).permissions(), fs::perms(0666 & ~mask));
}

// The link must stay a link, and the file it names gets the new text. A replaced link would show
// up as a regular file.
TEST_F(DatabaseWrite, ReplacesTheFileThatALinkPointsTo) {
    write_bytes(path("real.json"), "{}");
    fs::create_symlink("real.json", path());
    mde::write_json(path(), Value(32), Array{default_entry()});
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(read_bytes(path("real.json")), default_entry_file());
    EXPECT_EQ(names_in_dir(), (std::vector<std::string>{"music_data.json", "real.json"}));
}

TEST_F(DatabaseWrite, FailsCleanlyInAFolderWithoutWritePermission) {
    write_bytes(path(), "{}");
    // Removing write permission on the folder makes creating a temporary file beside the database
    // fail.
    fs::permissions(dir_, fs::perms(0555));
    {
        mde::testing::PermissionsEnforced enforced;
        if (!enforced.active()) {
            // The skip comes before the folder is made writable again, and the skip ends the test.
            GTEST_SKIP() << "file permissions cannot be enforced here";
        }
        EXPECT_THROW(mde::write_json(path(), Value(32), Array{default_entry()}),
                     std::runtime_error);
    }
    // Write permission is given back so that the fixture can remove the folder.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(read_bytes(path()), "{}");
    EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
}

// A file size limit in a child process stands in for a full disk: the write
// fails part-way through, after the new file already holds some of the text.
TEST_F(DatabaseWrite, LeavesTheOldFileWholeWhenTheDiskFillsUp) {
    const std::string old_text = native("{\n    \"data_ver\": 31,\n    \"data\": []\n}");
    write_bytes(path(), old_text);
    const Array entries(200, default_entry());  // about 280 KB of text

    // The child exits with 0 if the write failed with a message naming the path, 3 if the message
    // lacks the path, and 2 if the write did not fail at all.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A 64 KiB file-size limit stops a write of about 280 KB part-way through. With SIGXFSZ
        // ignored, the over-limit write fails with an error instead of killing the child.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        try {
            mde::write_json(path(), Value(32), entries);
        } catch (const std::runtime_error& e) {
            // _exit is used so that the forked copy of the test runs no destructors or exit
            // handlers of the parent's objects.
            const bool readable = std::string(e.what()).find(path()) != std::string::npos;
            ::_exit(readable ? 0 : 3);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal is a failure here, distinct from the exit codes above.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the write did not fail; 3: unreadable message";
    EXPECT_EQ(read_bytes(path()), old_text);
    EXPECT_EQ(names_in_dir(), std::vector<std::string>{"music_data.json"});
}

// A save killed part-way through leaves its temporary file; the next save of
// the same database removes it once its process has gone, and only it: a
// file of another machine sharing the folder stays, unless a day old.
TEST_F(DatabaseWrite, RemovesTheTemporaryFilesOfSavesWhoseProcessHasGone) {
    // A child that exits at once and is reaped gives a process id that no longer belongs to a
    // running process.
    const pid_t dead = ::fork();
    ASSERT_NE(dead, -1);
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string here = mde::temporary_file_machine();
    const auto name = [](const std::string& file, const std::string& machine, pid_t process,
                         unsigned n) {
        return mde::temporary_file_name(file, machine, static_cast<std::uint64_t>(process), n);
    };
    // No temporary file of this process is open: one with its id is left by
    // an earlier process that had the same id.
    const struct {
        std::string name;
        // Set the file's modification time 25 hours back, just over a day.
        bool old;
        // Expected outcome: removed means it is a temporary file of this database whose owner is
        // gone, or one that is a day old. Files of other databases, other name formats, an alive
        // parent, or another machine that are recent must stay.
        bool removed;
    } cases[] = {
        {name("music_data.json", here, dead, 0), false, true},
        {name("music_data.json", here, dead, 17), false, true},
        {name("music_data.json", here, ::getpid(), 3), false, true},
        {name("music_data.json", here, ::getppid(), 0), false, false},
        {name("music_data.json", "other-pc", dead, 0), false, false},
        {name("music_data.json", "other-pc", dead, 1), true, true},
        {name("music_data.json", here, ::getppid(), 1), true, true},
        {".music_data.json." + std::to_string(dead) + "-0.tmp", false, false},
        {".music_data.json." + std::to_string(dead) + "-1.tmp", true, true},
        {name("songs.json", here, dead, 0), false, false},
        {name("music_data.json", here, dead, 0) + ".keep", false, false},
        {".music_data.json." + here + "." + std::to_string(dead) + ".tmp", false, false},
        {"music_data.json." + here + "." + std::to_string(dead) + "-0.tmp", true, false},
    };
    for (const auto& c : cases) {
        write_bytes(path(c.name), "part of a database");
        if (c.old) {
            // 25 hours makes the file older than a day without depending on any finer boundary.
            fs::last_write_time(path(c.name),
                                fs::file_time_type::clock::now() - std::chrono::hours(25));
        }
    }
    // A directory carrying a dead process's temporary name must survive, because the cleanup is
    // expected to remove only files.
    fs::create_directory(path(name("music_data.json", here, dead, 1)));
    write_bytes(path(), "{}");

    // The cleanup of leftovers is expected to happen as part of this ordinary save of the same
    // database.
    mde::write_json(path(), Value(32), Array{default_entry()});

    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(path(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(path(name("music_data.json", here, dead, 1))));
    EXPECT_EQ(read_bytes(path()), default_entry_file());
}

// An editor in a container (another PID namespace) on the same machine has
// process ids of its own: its live temporary file is not taken for a dead
// process's, whichever side opens the database.
TEST_F(DatabaseWrite, KeepsTheLiveTemporaryFileOfAnotherPidNamespace) {
    write_bytes(path(), "{}");
    const fs::path named_after = mde::path_from_utf8(path());
    // The temporary file belongs to this running process. It stays open for the whole test, so its
    // owner is alive when the other namespace looks at it.
    mde::TemporaryFile live(named_after, path());
    const std::string live_name = live.path().filename().string();

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only the children of this process enter the new namespace.
        char verdict = 'u';
        // Inside the new namespace the grandchild's process ids are its own, so this process's id
        // there may name a different process or none.
        if (::unshare(CLONE_NEWPID) == 0) {
            const pid_t inside = ::fork();
            if (inside == 0) {
                // The grandchild reports by exit status whether the live file survived the cleanup
                // run from inside the other namespace.
                mde::remove_leftovers_of_saves(path());
                ::_exit(fs::exists(live.path()) ? 0 : 1);
            }
            int status = 0;
            ::waitpid(inside, &status, 0);
            // 'k' means the file was kept and 'r' means it was removed. 'u' remains only if
            // unshare failed.
            verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'k' : 'r';
        }
        (void)!::write(pipe_ends[1], &verdict, 1);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    char verdict = 'u';
    (void)!::read(pipe_ends[0], &verdict, 1);
    ::close(pipe_ends[0]);
    ::waitpid(child, nullptr, 0);
    // The read leaves 'u' also if the child wrote nothing, so a test that could not run is skipped
    // rather than failed.
    if (verdict == 'u') {
        GTEST_SKIP() << "no new PID namespace can be made here (unshare needs CAP_SYS_ADMIN)";
    }
    EXPECT_EQ(verdict, 'k') << "the other namespace removed the live file " << live_name;
    EXPECT_TRUE(fs::exists(live.path()));
}

TEST_F(DatabaseWrite, RefusesToReplaceWhatIsNotARegularFile) {
    // A fifo, and a link to it, must both be refused with a message. Opening a fifo for writing
    // could block the save.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0666), 0);
    fs::create_symlink("fifo", path());
    for (const char* name : {"fifo", "music_data.json"}) {
        try {
            mde::write_json(path(name), Value(32), Array{});
            ADD_FAILURE() << "no error for " << name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(": not a regular file"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_symlink(path()));
    // The fifo and the link are left as they were, and no temporary file appears beside them.
    EXPECT_EQ(names_in_dir(), (std::vector<std::string>{"fifo", "music_data.json"}));
}

#endif

}  // namespace
