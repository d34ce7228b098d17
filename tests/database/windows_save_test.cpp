// What a save meets only on Windows: names in UTF-16, CR LF line ends, a
// read-only attribute, and other programs that hold the file open without
// sharing it.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"
#include "support/utf8.hpp"
#include "support/work_dir.hpp"

namespace {

namespace fs = std::filesystem;
using json::Array;
using json::Value;
using mde::testing::read_file;
using mde::testing::write_file;

const std::string OLD_BYTES = "{\r\n    \"data_ver\": 1,\r\n    \"data\": []\r\n}";

bool only_crlf_line_ends(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) {
            return false;
        }
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) {
            return false;
        }
    }
    return true;
}

// The save's error, which must name the file in UTF-8.
std::string save_error(const std::string& path) {
    try {
        mde::write_json(path, Value(32), Array{Value(mde::DEFAULT_ENTRY())});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "saved";
}

// The tests also run under wine, whose ReplaceFileW falls short of Windows'
// in two ways: it carries no attributes over, and when the old file is held
// open it leaves an empty "rf<hex>.tmp" of its own behind.
bool running_under_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool wines_own_leftover(const std::string& name) {
    return running_under_wine() && name.starts_with("rf") && name.ends_with(".tmp");
}

// Nothing but the database and the log: no temporary file is left behind.
void expect_only_database_in(const fs::path& folder) {
    for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
        const std::string name = mde::path_to_utf8(item.path().filename());
        EXPECT_TRUE(name == "music_data.json" || name == "app.log" || wines_own_leftover(name))
            << name;
    }
}

class WindowsSaveTest : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir;
};

TEST_F(WindowsSaveTest, AJapaneseNameIsWrittenReadBackAndBackedUp) {
    const std::string folder = "曲データ";
    const std::string path = folder + "/ミュージック①.json";
    fs::create_directory(mde::path_from_utf8(folder));
    mde::write_json(path, Value(32), Array{Value(mde::DEFAULT_ENTRY())});

    // Found under its UTF-16 name by Windows itself.
    const std::wstring wide = mde::path_from_utf8(path).wstring();
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    const Value database = mde::read_json(path);
    EXPECT_EQ(database.as_object().at("data").as_array().size(), 1u);

    mde::backup_json(path);
    int backups = 0;
    for (const fs::directory_entry& item : fs::directory_iterator(mde::path_from_utf8(folder))) {
        backups += mde::path_to_utf8(item.path().filename()).starts_with("music_data_backup_");
    }
    EXPECT_EQ(backups, 1);
}

TEST_F(WindowsSaveTest, TextFilesEndTheirLinesWithCrLfOnly) {
    mde::write_json("music_data.json", Value(32), Array{Value(mde::DEFAULT_ENTRY())});
    mde::log("[INFO] one");
    mde::log("[INFO] two\nlines");
    const std::string database = read_file("music_data.json");
    const std::string log = read_file("app.log");
    EXPECT_TRUE(only_crlf_line_ends(database));
    EXPECT_NE(database.find("\r\n"), std::string::npos);
    EXPECT_TRUE(only_crlf_line_ends(log)) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

TEST_F(WindowsSaveTest, AReadOnlyDatabaseIsRefusedAndKeptWhole) {
    write_file("music_data.json", OLD_BYTES);
    const std::wstring wide = fs::path("music_data.json").wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));

    // Refused, in Japanese, before anything is written.
    const std::string error = save_error("music_data.json");
    EXPECT_EQ(error, "読み取り専用のファイルには保存できません：music_data.json");
    EXPECT_EQ(read_file("music_data.json"), OLD_BYTES);
    EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    expect_only_database_in(".");
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSaveTest, ADatabaseHeldOpenIsRefusedAndKeptWholeThenSavedOnceLetGo) {
    write_file("music_data.json", OLD_BYTES);
    const std::wstring wide = fs::path("music_data.json").wstring();
    // Another program that reads the file and shares it with nobody.
    HANDLE holder = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const std::string error = save_error("music_data.json");
    CloseHandle(holder);
    EXPECT_TRUE(error.starts_with("cannot replace: music_data.json: ")) << error;
    EXPECT_TRUE(mde::is_utf8(error)) << error;
    EXPECT_EQ(read_file("music_data.json"), OLD_BYTES);
    expect_only_database_in(".");

    EXPECT_EQ(save_error("music_data.json"), "saved");
    EXPECT_NE(read_file("music_data.json"), OLD_BYTES);
}

TEST_F(WindowsSaveTest, ReplacingKeepsTheOldFilesAttributes) {
    if (running_under_wine()) {
        GTEST_SKIP() << "wine's ReplaceFileW carries no attributes over";
    }
    write_file("music_data.json", OLD_BYTES);
    const std::wstring wide = fs::path("music_data.json").wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(save_error("music_data.json"), "saved");
    EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A database with a second name is one file: the save reaches both names,
// written in place with a warning, and a read-only one is refused there too.
TEST_F(WindowsSaveTest, ADatabaseWithASecondNameIsWrittenInPlace) {
    const struct {
        const char* name;
        bool read_only;
    } cases[] = {{"writable", false}, {"read-only", true}};
    for (const auto& c : cases) {
        write_file("music_data.json", OLD_BYTES);
        ASSERT_TRUE(CreateHardLinkW(L"second.json", L"music_data.json", nullptr)) << c.name;
        if (c.read_only) {
            ASSERT_TRUE(SetFileAttributesW(L"music_data.json", FILE_ATTRIBUTE_READONLY));
        }
        const std::string result = save_error("music_data.json");
        SetFileAttributesW(L"music_data.json", FILE_ATTRIBUTE_NORMAL);
        if (c.read_only) {
            EXPECT_EQ(result, "読み取り専用のファイルには保存できません：music_data.json")
                << c.name;
            EXPECT_EQ(read_file("second.json"), OLD_BYTES) << c.name;
        } else {
            EXPECT_EQ(result, "saved") << c.name;
            EXPECT_NE(read_file("second.json"), OLD_BYTES) << c.name;
            EXPECT_EQ(read_file("second.json"), read_file("music_data.json")) << c.name;
            EXPECT_NE(read_file("app.log").find("[WARN] save not atomic: "), std::string::npos);
        }
        fs::remove("second.json");
        fs::remove("music_data.json");
        fs::remove("app.log");
    }
}

}  // namespace

#endif
