#include "bms/bms_header.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <string>

#include "support/log.hpp"
#include "support/work_dir.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mde::testing::NATIVE_LINE_END;
using mde::testing::read_file;
using mde::testing::write_file;
using Value = std::optional<std::string>;

// "x" lines up to line `line`, where the tag stands.
std::string on_line(int line, const std::string& tag_line, const std::string& end = "\n") {
    std::string chart;
    for (int i = 1; i < line; ++i) {
        chart += "x" + end;
    }
    return chart + tag_line + end;
}

// A chart's bytes and the three values read from it.
struct HeaderCase {
    const char* name;
    std::string bytes;
    Value title, genre, artist;
};

class BmsHeaderTest : public ::testing::Test {
  protected:
    // Each chart written whole and read back to its three values.
    template <std::size_t N>
    void expect_headers(const HeaderCase (&cases)[N]) {
        for (const HeaderCase& c : cases) {
            write_file("chart.bms", c.bytes);
            const mde::BmsHeader header = mde::parse_bms_header("chart.bms");
            EXPECT_EQ(header.title, c.title) << c.name;
            EXPECT_EQ(header.genre, c.genre) << c.name;
            EXPECT_EQ(header.artist, c.artist) << c.name;
            EXPECT_TRUE(header.read_ok) << c.name;
        }
    }

    mde::testing::ScopedWorkDir work_dir_;
};

TEST_F(BmsHeaderTest, ReadsTheThreeTagsOfAChart) {
    // A line end whose CR and LF come in two reads, and a pair whose two bytes
    // do, for any read size that is a power of two up to 1 MiB: the CR and the
    // pair's first byte are the last bytes of the first MiB.
    const std::string cr_lf_at_1_mib = std::string((1 << 20) - 1, 'x') + "\r\n";
    const std::string pair_at_1_mib = std::string((1 << 20) - 9, 'x') + "\n#TITLE \x82\xA0";
    const HeaderCase cases[] = {
        {"lower-case tag, blanks", "#title  My Song \n", "My Song", {}, {}},
        {"mixed-case tags", "#Genre G\n#aRTIST R\n", {}, "G", "R"},
        {"tag alone keeps the earlier value", "#TITLE A\n#TITLE\n#TITLE   \n", "A", {}, {}},
        {"tab after the tag", "#TITLE\tName\n", {}, {}, {}},
        {"ideographic space after the tag", "#TITLE\x81\x40Name\n", {}, {}, {}},
        {"ideographic spaces around", "#TITLE \x81\x40Name\x81\x40\n", "Name", {}, {}},
        {"ideographic spaces before", "\x81\x40\x81\x40#TITLE Name\n", "Name", {}, {}},
        {"every white space trimmed, nothing else",
         "\x1c\x1d\x0b\x0c#ARTIST \x1e\x1f R\x1b\x7f \t\r\n",
         {},
         {},
         "R\x1b\x7f"},
        {"value kept as written", "#GENRE  a  #B c\n", {}, "a  #B c", {}},
        {"longer tag words", "#SUBTITLE X\n#TITLE2 Y\n#ARTISTS Z\n", {}, {}, {}},
        {"tag on line 500", on_line(500, "#TITLE T"), "T", {}, {}},
        {"tag on line 501", on_line(501, "#TITLE T"), {}, {}, {}},
        {"CR LF one line end", on_line(500, "#TITLE T", "\r\n"), "T", {}, {}},
        {"CR-only lines", "#TITLE A\r#GENRE G\r#ARTIST R", "A", "G", "R"},
        {"CR LF split between reads", cr_lf_at_1_mib + on_line(499, "#TITLE T"), "T", {}, {}},
        {"later line replaces", "#TITLE A\n#TITLE B\n#GENRE G\n#ARTIST R\n", "B", "G", "R"},
        {"stops after all three", "#TITLE A\n#GENRE G\n#ARTIST R\n#TITLE B\n", "A", "G", "R"},
        {"no tags", "#PLAYER 1\n#BPM 120\n\n", {}, {}, {}},
        {"empty file", "", {}, {}, {}},
        {"plain Shift_JIS", "#TITLE \x82\xA0\x81\x60\x87\x40\n", "\u3042\u301C@", {}, {}},
        {"pair split between reads", pair_at_1_mib, "\u3042", {}, {}},
        {"byte-order mark only at the start", "#GENRE G\n\xEF\xBB\xBF#TITLE A\n", {}, "G", {}},
        {"nothing read past the limit",
         "#TITLE A\n" + std::string(mde::BMS_HEADER_READ_LIMIT, 'x') + "\n#GENRE G\n",
         "A",
         {},
         {}},
    };
    expect_headers(cases);
    EXPECT_FALSE(fs::exists(mde::LOG_FILE));
}

// A file that begins with a byte-order mark is read in the encoding the mark
// names, and the mark is no part of line 1.
TEST_F(BmsHeaderTest, ReadsAChartWithAByteOrderMarkInItsEncoding) {
    const auto utf16 = [](std::u16string_view text, bool big_endian) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += big_endian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const HeaderCase cases[] = {
        {"UTF-8, tag on line 1", "\xEF\xBB\xBF#TITLE A\n#GENRE G\n", "A", "G", {}},
        {"UTF-8 Japanese title",
         "\xEF\xBB\xBF#TITLE MySong\xE3\x81\x82\xE2\x99\xAA\r\n",
         "MySong\u3042\u266A",
         {},
         {}},
        {"UTF-8 beyond U+FFFF", "\xEF\xBB\xBF#ARTIST \xF0\x9F\x8E\xB5\n", {}, {}, "\U0001F3B5"},
        {"UTF-8, invalid bytes dropped",
         "\xEF\xBB\xBF#TITLE A\xFF\xC3"
         "B\xED\xA0\x80"
         "C\xE3\x81\n",
         "ABC",
         {},
         {}},
        {"UTF-8, ideographic spaces trimmed",
         "\xEF\xBB\xBF#GENRE \xE3\x80\x80G\xE3\x80\x80\n",
         {},
         "G",
         {}},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {}, {}, {}},
        {"UTF-16LE", utf16(u"#TITLE \u3042\n#GENRE G\r\n#ARTIST R", false), "\u3042", "G", "R"},
        {"UTF-16BE", utf16(u"#TITLE \u3042\n#GENRE G\r\n#ARTIST R", true), "\u3042", "G", "R"},
        {"UTF-16 pair kept, lone halves dropped",
         utf16(u"#TITLE \U0001F3B5\xD800x\xDC00y\n", false),
         "\U0001F3B5xy",
         {},
         {}},
        {"UTF-16, odd byte at the end", utf16(u"#TITLE T", false) + "\x41", "T", {}, {}},
        {"a cut UTF-8 mark is Shift_JIS", "\xEF\xBB#TITLE A\n#GENRE G\n", {}, "G", {}},
    };
    expect_headers(cases);
}

// The read stops at BMS_HEADER_READ_LIMIT bytes: a line that goes on past it
// is cut there, and a cut line yields nothing; a line that the file ends with
// at the bound is whole.
TEST_F(BmsHeaderTest, ALineCutByTheReadBoundYieldsNothing) {
    constexpr std::size_t limit = mde::BMS_HEADER_READ_LIMIT;
    // Line 1 is filler; line 2 begins `before` bytes short of the bound.
    const auto at_bound = [](std::size_t before, const std::string& rest,
                             const std::string& mark = "") {
        return mark + std::string(limit - mark.size() - before - 1, 'x') + "\n" + rest;
    };
    const struct {
        const char* name;
        std::string bytes;
        Value title;
    } cases[] = {
        {"title cut", at_bound(10, "#TITLE Mokugyo AllnightMIX\n"), {}},
        {"title cut before its line end", at_bound(9, "#TITLE Mo\n"), {}},
        {"pair cut", at_bound(10, "#TITLE Mo\x82\xA0\n"), {}},
        {"UTF-8 character cut", at_bound(11, "#TITLE Mo\xE3\x81\x82\n", "\xEF\xBB\xBF"), {}},
        {"file ends at the bound", at_bound(9, "#TITLE Mo"), "Mo"},
        {"line ends at the bound", at_bound(10, "#TITLE Mo\n#GENRE G\n"), "Mo"},
    };
    for (const auto& c : cases) {
        write_file("chart.bms", c.bytes);
        const mde::BmsHeader header = mde::parse_bms_header("chart.bms");
        EXPECT_EQ(header.title, c.title) << c.name;
        EXPECT_EQ(header.genre, std::nullopt) << c.name;
        EXPECT_TRUE(header.read_ok) << c.name;
    }
}

// Reads the chart on another thread, so that a reader that waits for a FIFO's
// writer fails the test instead of hanging it.
mde::BmsHeader parse_with_watchdog(const std::string& path) {
    auto reading = std::async(std::launch::async, [&path] { return mde::parse_bms_header(path); });
    if (reading.wait_for(10s) == std::future_status::timeout) {
        ADD_FAILURE() << path << ": the reader waits";
#ifndef _WIN32
        // A writer that comes and goes lets the waiting open return.
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
        }
#endif
    }
    return reading.get();
}

TEST_F(BmsHeaderTest, WhatCannotBeReadIsOneWarningAndNoValue) {
    const struct {
        const char* name;
        std::function<void()> make;
        std::string path, error;
    } cases[] = {
        {"missing file", [] {}, "missing.bms",
         "cannot open: missing.bms: No such file or directory"},
        {"folder", [] { fs::create_directory("charts.bms"); }, "charts.bms",
         "cannot open: charts.bms: Is a directory"},
#ifndef _WIN32
        {"FIFO", [] { ASSERT_EQ(mkfifo("pipe.bms", 0600), 0); }, "pipe.bms",
         "cannot open: pipe.bms: not a regular file"},
#endif
#ifdef __linux__
        // A regular file by its status whose first read fails.
        {"read failing after the open", [] {}, "/proc/self/mem",
         "cannot read: /proc/self/mem: Input/output error"},
#endif
    };
    for (const auto& c : cases) {
        const mde::testing::ScopedWorkDir case_dir;
        c.make();
        const mde::BmsHeader header = parse_with_watchdog(c.path);
        EXPECT_FALSE(header.read_ok) << c.name;
        EXPECT_EQ(header.title, Value()) << c.name;
        EXPECT_EQ(header.genre, Value()) << c.name;
        EXPECT_EQ(header.artist, Value()) << c.name;
        const std::string log = read_file(mde::LOG_FILE);
        std::smatch stamp;
        EXPECT_TRUE(std::regex_search(
            log, stamp, std::regex(std::string("^") + mde::testing::LOG_STAMP_PATTERN)))
            << c.name;
        EXPECT_EQ(log.substr(stamp.length()),
                  "[WARN] BMS parse failed: " + c.error + NATIVE_LINE_END)
            << c.name;
    }
}

// Adding whole songs reads on past the first three tags for the slot and the
// level; the first three come out as the chart import reads them.
TEST_F(BmsHeaderTest, ReadsOnForTheSlotAndTheLevel) {
    const struct {
        const char* name;
        std::string bytes;
        Value title, subtitle, player, difficulty, playlevel;
    } cases[] = {
        {"all seven, any order",
         "#PLAYER 3\n#GENRE G\n#TITLE T\n#ARTIST R\n#DIFFICULTY 4\n#PLAYLEVEL  12 \n"
         "#SUBTITLE [ANOTHER]\n",
         "T", "[ANOTHER]", "3", "4", "12"},
        {"a title after the first three changes nothing",
         "#TITLE A\n#GENRE G\n#ARTIST R\n#TITLE B\n#PLAYLEVEL 5\n",
         "A",
         {},
         {},
         {},
         "5"},
        {"a title before them still replaces",
         "#TITLE A\n#TITLE B\n#GENRE G\n",
         "B",
         {},
         {},
         {},
         {}},
        {"tag words exact", "#PLAYLEVEL\t5\n#PLAYERS 3\n#DIFFICULTYX 2\n", {}, {}, {}, {}, {}},
        {"level on line 501 unseen", on_line(501, "#PLAYLEVEL 7"), {}, {}, {}, {}, {}},
        {"later level replaces", "#PLAYLEVEL 1\n#PLAYLEVEL 2\n", {}, {}, {}, {}, "2"},
    };
    for (const auto& c : cases) {
        write_file("chart.bms", c.bytes);
        const mde::BmsHeader header = mde::read_chart_header("chart.bms");
        EXPECT_EQ(header.title, c.title) << c.name;
        EXPECT_EQ(header.subtitle, c.subtitle) << c.name;
        EXPECT_EQ(header.player, c.player) << c.name;
        EXPECT_EQ(header.difficulty, c.difficulty) << c.name;
        EXPECT_EQ(header.playlevel, c.playlevel) << c.name;
        EXPECT_TRUE(header.read_ok) << c.name;
    }
}

TEST_F(BmsHeaderTest, ReadingForSongsLogsNothingAndSaysWhy) {
    const mde::BmsHeader header = mde::read_chart_header("missing.bms");
    EXPECT_FALSE(header.read_ok);
    EXPECT_EQ(header.error, "cannot open: missing.bms: No such file or directory");
    EXPECT_FALSE(fs::exists(mde::LOG_FILE));
}

}  // namespace
