/*
 * Feeds check_database arrays of songs built from one complete entry and compares its findings,
 * reduced to position, kind and key, with what each case should yield. The expected lists fix both
 * which problems are found and their order: by entry position, and within an entry whole-entry
 * findings first, then known keys in their fixed order, then foreign keys. Further tests pin the
 * Japanese sentences, the cap on how many missing keys are named, surrogate detection at every
 * byte offset, and one pass over a hundred thousand songs.
 */
#include "editor/database_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/song_entry.hpp"
#include "json/reader.hpp"

namespace {

using mde::editor::check_database;
using mde::editor::Finding;
using mde::editor::FindingKind;

// A song that the form would keep as it is.
json::Object complete(int song_id) {
    // Starts from the default entry so every known key is present, then fills the required texts,
    // so that the only findings are those a case adds.
    json::Object entry = mde::DEFAULT_ENTRY();
    entry.set("song_id", json::Value(song_id));
    entry.set("title", json::Value("曲" + std::to_string(song_id)));
    entry.set("genre", json::Value("g"));
    entry.set("artist", json::Value("a"));
    entry.set("bga_filename", json::Value("b"));
    return entry;
}

// A complete song whose members are then set from a JSON object's text.
json::Value changed(int song_id, std::string_view members) {
    // set on a key the entry already has keeps that key's place, so findings still come in the
    // default key order whatever order the members text uses.
    json::Object entry = complete(song_id);
    const json::Value parsed = json::parse(members);
    for (const json::Member& member : parsed.as_object()) {
        entry.set(member.key(), member.value);
    }
    return json::Value(std::move(entry));
}

// Erasing keys leaves the rest in place; a case can take out song_id itself to reach the
// missing-id findings.
json::Value without(int song_id, std::initializer_list<std::string_view> keys) {
    json::Object entry = complete(song_id);
    for (std::string_view key : keys) {
        entry.erase(key);
    }
    return json::Value(std::move(entry));
}

json::Value ok(int song_id) {
    return json::Value(complete(song_id));
}

// Gives each kind a stable printable name so that summaries compare as plain strings; an unlisted
// value prints as "?".
const char* kind_name(FindingKind kind) {
    switch (kind) {
        case FindingKind::NotAnObject:
            return "NotAnObject";
        case FindingKind::MissingKeys:
            return "MissingKeys";
        case FindingKind::MissingSongId:
            return "MissingSongId";
        case FindingKind::UnreadableSongId:
            return "UnreadableSongId";
        case FindingKind::DuplicateSongId:
            return "DuplicateSongId";
        case FindingKind::NotWholeNumber:
            return "NotWholeNumber";
        case FindingKind::LevelOutOfRange:
            return "LevelOutOfRange";
        case FindingKind::EmptyText:
            return "EmptyText";
        case FindingKind::BadAfpData:
            return "BadAfpData";
        case FindingKind::TextForNumber:
            return "TextForNumber";
        case FindingKind::NotAText:
            return "NotAText";
        case FindingKind::BrokenCharacter:
            return "BrokenCharacter";
    }
    return "?";
}

// "position kind key" of every finding, in order.
std::vector<std::string> summary(const std::vector<Finding>& findings) {
    // A NotAnObject finding has an empty key, which is why such summary lines end in a space.
    std::vector<std::string> out;
    for (const Finding& finding : findings) {
        out.push_back(std::to_string(finding.position) + " " + kind_name(finding.kind) + " " +
                      finding.key);
    }
    return out;
}

// One check_database input with its expected summary lines; name is printed when the comparison
// fails.
struct HostileCase {
    const char* name;
    std::vector<json::Value> data;
    std::vector<std::string> expected;
};

// check_database takes a json::Array, while the cases are easier to write as vectors.
json::Array array_of(const std::vector<json::Value>& values) {
    json::Array array;
    for (const json::Value& value : values) {
        array.push_back(value);
    }
    return array;
}

// Each case fixes one ordering rule. Whole-entry findings such as MissingKeys come first within an
// entry, and known keys follow in the default key order: song_id, font_idx, volume, bga_delay
// here, not the order they were written in. Foreign keys come last. A duplicate is reported at
// every holder, a text of digits such as "5" clashes with the number 5, and ids too long for 64
// bits still count as equal when their digits match. Levels 0 and 99 pass while 100, -1 and a huge
// number do not.
TEST(DatabaseCheck, FindsEachKindOfProblemInFileOrder) {
    const std::vector<HostileCase> cases = {
        {"clean", {ok(1), ok(2)}, {}},
        {"empty", {}, {}},
        {"not an object",
         {ok(1), json::parse("[1, 2]"), json::Value(7)},
         {"1 NotAnObject ", "2 NotAnObject "}},
        {"missing keys", {without(1, {"volume", "afp_data"})}, {"0 MissingKeys volume"}},
        {"missing song_id",
         {without(1, {"song_id"})},
         {"0 MissingKeys song_id", "0 MissingSongId song_id"}},
        {"unreadable song_id",
         {changed(1, R"({"song_id": "abc"})"), changed(2, R"({"song_id": null})")},
         {"0 UnreadableSongId song_id", "1 UnreadableSongId song_id"}},
        {"song_id as a text of digits",
         {changed(1, R"({"song_id": "0012"})")},
         {"0 TextForNumber song_id"}},
        {"duplicate ids name each other",
         {ok(5), ok(6), changed(9, R"({"song_id": "5"})")},
         {"0 DuplicateSongId song_id", "2 TextForNumber song_id", "2 DuplicateSongId song_id"}},
        {"not whole numbers",
         {changed(1, R"({"volume": 1.5, "font_idx": true, "bga_delay": null, "song_id": 2.0})")},
         {"0 NotWholeNumber song_id", "0 NotWholeNumber font_idx", "0 NotWholeNumber volume",
          "0 NotWholeNumber bga_delay"}},
        {"levels out of range",
         {changed(1, R"({"SPB_level": 100, "DPL_level": -1, "SPN_level": 99, "SPH_level": 0,
                         "SPA_level": 123456789012345678901234567890})")},
         {"0 LevelOutOfRange SPB_level", "0 LevelOutOfRange SPA_level",
          "0 LevelOutOfRange DPL_level"}},
        {"empty required texts",
         {changed(1, R"({"title": " \u3000", "bga_filename": "",
                                              "title_ascii": ""})")},
         {"0 EmptyText title", "0 EmptyText bga_filename"}},
        {"afp_data",
         {changed(1, R"({"afp_data": 0})"), changed(2, R"({"afp_data": ["", ""]})"),
          changed(3, R"({"afp_data": ["","","","","","","","","",1]})")},
         {"0 BadAfpData afp_data", "1 BadAfpData afp_data", "2 BadAfpData afp_data"}},
        {"text for number and number for text",
         {changed(1, R"({"game_version": "3", "artist": 12, "genre": null})")},
         {"0 NotAText genre", "0 NotAText artist", "0 TextForNumber game_version"}},
        {"lone surrogates anywhere",
         {changed(1, R"({"title": "a\ud800", "foreign": {"deep": ["\udc00"]}})"),
          changed(2, R"({"title": "\ud83c\udfb5 paired"})")},
         {"0 BrokenCharacter title", "0 BrokenCharacter foreign"}},
        {"combined: foreign keys last, keys out of order, the whole entry first",
         {json::parse(R"({"zzz": "\udfff", "artist": "", "song_id": "x", "SPB_level": 300})")},
         {"0 MissingKeys title", "0 UnreadableSongId song_id", "0 EmptyText artist",
          "0 LevelOutOfRange SPB_level", "0 BrokenCharacter zzz"}},
        {"ids beyond 64 bits, shared and not",
         {changed(1, R"({"song_id": 123456789012345678901234567890})"), ok(2),
          changed(3, R"({"song_id": 123456789012345678901234567890})"),
          changed(4, R"({"song_id": 123456789012345678901234567891})")},
         {"0 DuplicateSongId song_id", "2 DuplicateSongId song_id"}},
        {"three holders of one id",
         {ok(4), ok(4), ok(3), ok(4)},
         {"0 DuplicateSongId song_id", "1 DuplicateSongId song_id", "3 DuplicateSongId song_id"}},
    };
    // Failures print the case name because the cases share one loop.
    for (const HostileCase& c : cases) {
        EXPECT_EQ(summary(check_database(array_of(c.data))), c.expected) << c.name;
    }
}

// A lone surrogate is found at any place of a text of any length, eight bytes
// looked at a time; a character that shares its first byte (Hangul, ED 80..9F)
// is no broken one.
TEST(DatabaseCheck, FindsABrokenCharacterAtAnyPlaceOfAText) {
    // before runs from 0 to 17 so the three bytes start at every offset of an 8-byte chunk and
    // also straddle the boundary into a second and third chunk. The after values give tails that
    // end inside a chunk or beyond it.
    for (std::size_t before = 0; before <= 17; ++before) {
        for (std::size_t after : {0, 1, 2, 5, 9}) {
            const std::string a(before, 'a');
            const std::string b(after, 'b');
            const std::string place = std::to_string(before) + "+" + std::to_string(after);
            json::Object broken = complete(1);
            // ED A0 80 is a surrogate code point written as if it were an ordinary character; 한
            // also starts with ED, but its second byte lies in 80..9F.
            broken.set("title", json::Value(a + "\xed\xa0\x80" + b));
            json::Object hangul = complete(2);
            hangul.set("title", json::Value(a + "한" + b));
            // Only position 0 may be reported: the Hangul title in entry 1 must not count as
            // broken.
            EXPECT_EQ(summary(check_database(array_of({json::Value(broken), json::Value(hangul)}))),
                      std::vector<std::string>{"0 BrokenCharacter title"})
                << place;
        }
    }
}

TEST(DatabaseCheck, SentencesNameWhatIsWrong) {
    // Entries 0 and 2 share id 5, so both get a duplicate finding, each naming the other.
    const json::Array data = array_of({
        ok(5),
        without(6, {"volume", "afp_data", "title_ascii"}),
        changed(5, R"({"title": "二つ目"})"),
        changed(8, R"({"SPB_level": 120})"),
        json::Value("text"),
    });
    const std::vector<Finding> findings = check_database(data);
    ASSERT_EQ(findings.size(), 5U);
    // The sentence counts entries from one, so the entry at index 2 is called the third; song_id
    // and title come from the entry the finding is about.
    EXPECT_EQ(findings[0].message, "song_id 5 が3 番目の曲『二つ目』と重複しています。");
    EXPECT_EQ(findings[0].song_id, "5");
    EXPECT_EQ(findings[0].title, "曲5");
    // The keys are listed in default key order, not in the order they were erased; key holds the
    // first one listed.
    EXPECT_EQ(findings[1].message,
              "足りないキーがあります（3 個：title_ascii, volume, afp_data）。"
              "このままでは保存できません。");
    EXPECT_EQ(findings[1].key, "title_ascii");
    EXPECT_EQ(findings[2].message, "song_id 5 が1 番目の曲『曲5』と重複しています。");
    EXPECT_EQ(findings[3].message, "SPB_level が 0〜99 の範囲外です：120。");
    // A non-object entry names the JSON type it has instead, and leaves song_id empty because
    // there is nothing to read it from.
    EXPECT_EQ(findings[4].message, "曲データがオブジェクトではありません（文字列）。");
    EXPECT_EQ(findings[4].song_id, "");
}

TEST(DatabaseCheck, NamesAtMostEightMissingKeys) {
    // An empty object lacks all 40 known keys, and it gets two findings: MissingKeys and
    // MissingSongId.
    const std::vector<Finding> findings = check_database(array_of({json::parse("{}")}));
    ASSERT_EQ(findings.size(), 2U);
    // Only the first eight keys are named and the remaining 32 are counted (ほか 32 個), which keeps
    // the sentence short.
    EXPECT_EQ(
        findings[0].message,
        "足りないキーがあります（40 個：song_id, title, title_ascii, genre, artist, "
        "texture_title, texture_artist, texture_genre ほか 32 個）。このままでは保存できません。");
}

// Ids run from 1000 to 100999, so the only clash is the one made at index 99999.
TEST(DatabaseCheck, FindsTheFewProblemsAmongAHundredThousandSongs) {
    json::Array data;
    // Reserving room keeps the 100 000 push_back calls from reallocating.
    data.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        data.push_back(ok(1000 + i));
    }
    data[12'345].as_object().erase("volume");
    data[50'000].as_object().set("SPB_level", json::Value(100));
    data[99'999].as_object().set("song_id", json::Value(1000));
    // The duplicate at position 0 comes first although its partner is the last entry, so findings
    // are sorted by position, not by the moment a clash is seen.
    EXPECT_EQ(summary(check_database(data)),
              (std::vector<std::string>{"0 DuplicateSongId song_id", "12345 MissingKeys volume",
                                        "50000 LevelOutOfRange SPB_level",
                                        "99999 DuplicateSongId song_id"}));
}

}  // namespace
