/*
 * Tests turning form texts into a song entry and back. collect_form reads every field into a
 * json::Object in KEY_ORDER and throws FormRefused naming the first field, in reading order, with
 * a broken character or a bad number. check_required_fields then refuses blank required fields.
 * shown_form_texts puts a notice in place of any value longer than FIELD_TEXT_LIMIT; given the
 * stored entry, collect_form refuses a notice and keeps a stored value whose text is typed
 * unchanged. suggest_next_id, positions_with_id, merge_with_defaults and merge_into_stored cover
 * the steps around a save that look at the whole database.
 */
#include "editor/form_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/song_entry.hpp"
#include "json/reader.hpp"

namespace {

using mde::editor::FORM_FIELD_COUNT;
using mde::editor::form_field_index;
using mde::editor::FormRefused;
using mde::editor::WholeNumber;
using namespace std::string_literals;

using Texts = std::array<std::string, FORM_FIELD_COUNT>;

// A form that saves: every required field filled.
Texts filled(std::initializer_list<std::pair<std::string_view, std::string>> changes = {}) {
    // Unnamed fields start empty. The changes are applied last, so a case can also blank a
    // required field; each key given must have a field of its own.
    Texts texts;
    texts[form_field_index("song_id")] = "1";
    texts[form_field_index("title")] = "t";
    texts[form_field_index("genre")] = "g";
    texts[form_field_index("artist")] = "a";
    texts[form_field_index("bga_filename")] = "b";
    for (const auto& [key, text] : changes) {
        texts[form_field_index(key)] = text;
    }
    return texts;
}

// collect_form runs before check_required_fields, so a number or broken-character error is
// reported even when a required field is also blank. "saved" means neither threw.
std::string refusal(const Texts& texts) {
    try {
        json::Object entry = mde::editor::collect_form(texts);
        mde::editor::check_required_fields(entry);
    } catch (const FormRefused& e) {
        return e.what();
    }
    return "saved";
}

// Digits may be full-width, a single underscore may join digits, and ASCII or ideographic spaces
// around the number are trimmed. A blank song_id or level reads as 0 but a blank volume as 100.
// Thirty digits stay exact through integer_from_digits, and a leading "+" is accepted.
TEST(CollectForm, ReadsWholeNumbersByTheSongIdRule) {
    const struct {
        std::string_view key;
        std::string text;
        json::Value stored;
    } cases[] = {
        {"song_id", "１２３", json::Value(123)},
        {"song_id", "1_000", json::Value(1000)},
        {"song_id", " \u3000 42\t", json::Value(42)},
        {"song_id", "", json::Value(0)},
        {"song_id", "-5", json::Value(-5)},
        {"song_id", "123456789012345678901234567890",
         json::Value::integer_from_digits("123456789012345678901234567890")},
        {"volume", "", json::Value(100)},
        {"volume", "  ", json::Value(100)},
        {"bga_delay", "+7", json::Value(7)},
        {"SPA_level", " 99 ", json::Value(99)},
        {"DPL_level", "0", json::Value(0)},
        {"DPL_level", "", json::Value(0)},
    };
    for (const auto& c : cases) {
        // Only the field under test differs from a form that saves, so no other field can fail
        // first.
        const json::Object entry = mde::editor::collect_form(filled({{c.key, c.text}}));
        EXPECT_EQ(entry.at(c.key), c.stored) << c.key << " " << c.text;
    }
}

// Fields are read song_id first, then the levels from SPB_level on, then volume, then bga_delay,
// and only then the required fields. A level must lie in 0–99. "7.0" and a doubled underscore are
// no whole numbers. The required-field message lists every blank field in form order, and
// title_ascii may stay empty.
TEST(CollectForm, FirstFailingFieldInReadingOrderIsReported) {
    const struct {
        Texts texts;
        std::string message;
    } cases[] = {
        {filled({{"song_id", "7.0"}}), "song_id は整数で入力してください"},
        {filled({{"song_id", "1__0"}}), "song_id は整数で入力してください"},
        {filled({{"SPB_level", "100"}}), "SPB_level は 0〜99 で入力してください"},
        {filled({{"SPB_level", "-1"}}), "SPB_level は 0〜99 で入力してください"},
        {filled({{"SPB_level", "x"}, {"SPN_level", "100"}}), "SPB_level は整数で入力してください"},
        {filled({{"SPN_level", "100"}, {"SPH_level", "x"}}),
         "SPN_level は 0〜99 で入力してください"},
        // Levels are read before volume, volume before bga_delay.
        {filled({{"volume", "x"}, {"DPA_level", "100"}}), "DPA_level は 0〜99 で入力してください"},
        {filled({{"bga_delay", "x"}, {"volume", "y"}}), "volume は整数で入力してください"},
        // Numbers before the required fields.
        {filled({{"title", ""}, {"volume", "abc"}}), "volume は整数で入力してください"},
        {filled({{"title", " \u3000"}}),
         "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：title"},
        {filled({{"bga_filename", ""}}),
         "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：bga_filename"},
        {filled({{"artist", " "}, {"genre", ""}, {"bga_filename", "\t"}}),
         "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：artist, genre, "
         "bga_filename"},
        {filled({{"title_ascii", ""}}), "saved"},
        {filled(), "saved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.texts), c.message);
    }
}

TEST(CollectForm, KeepsTextsAsTypedAndStartsFresh) {
    // Brackets, braces, a dollar sign, a backslash, a quote, an emoji and an embedded NUL (kept by
    // the s literal) must come back byte for byte.
    const std::string hostile = " [exec x] {$y} \\ \" 🎵 \0 "s;
    const json::Object entry = mde::editor::collect_form(filled({{"title", hostile}}));
    EXPECT_EQ(entry.at("title").as_string(), hostile);
    // Without a stored entry the result has exactly the known keys in KEY_ORDER, and keys without
    // a field take DEFAULT_ENTRY's values, e.g. SPB_ident 48.
    ASSERT_EQ(entry.size(), mde::KNOWN_KEY_COUNT);
    std::size_t i = 0;
    for (const json::Member& member : entry) {
        EXPECT_EQ(member.key(), mde::KEY_ORDER[i++]);
    }
    EXPECT_EQ(entry.at("afp_data"), mde::DEFAULT_ENTRY().at("afp_data"));
    EXPECT_EQ(entry.at("SPB_ident"), json::Value(48));
}

// Halves of U+1F3B5 as the fields give them when Tk's cursor split the pair.
const std::string kLoneHigh = "\xED\xA0\xBC";
const std::string kLowHalf = "\xED\xBE\xB5";

// Every field is checked for broken characters, number fields too, in the same reading order as
// the number errors. That is why song_id's bad number wins over artist and genre wins over artist.
// A broken character also beats a blank required field. kLowHalf before kLoneHigh is no pair, so
// both halves stay broken.
TEST(CollectForm, RefusesALoneSurrogateNamingItsField) {
    const struct {
        Texts texts;
        std::string message;
    } cases[] = {
        {filled({{"title", kLoneHigh + "Song"}}), "title に壊れた文字があります。"},
        {filled({{"title", "Song" + kLowHalf}}), "title に壊れた文字があります。"},
        {filled({{"title", kLowHalf + kLoneHigh}}), "title に壊れた文字があります。"},
        {filled({{"title_ascii", "x" + kLoneHigh}}), "title_ascii に壊れた文字があります。"},
        {filled({{"bga_filename", kLoneHigh}}), "bga_filename に壊れた文字があります。"},
        // A number field: its broken character, not its number, is reported.
        {filled({{"volume", "1" + kLoneHigh}}), "volume に壊れた文字があります。"},
        // The first field in the reading order.
        {filled({{"artist", kLoneHigh}, {"song_id", "x"}}), "song_id は整数で入力してください"},
        {filled({{"genre", kLoneHigh}, {"artist", kLoneHigh}}), "genre に壊れた文字があります。"},
        // Before the required fields.
        {filled({{"title", ""}, {"genre", kLoneHigh}}), "genre に壊れた文字があります。"},
        // Whole characters beyond U+FFFF and NUL are no broken characters.
        {filled({{"title", "🎵𠀋\0"s}}), "saved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.texts), c.message);
    }
}

// The limit counts characters, not bytes: FIELD_TEXT_LIMIT + 1 three-byte 曲 are held back, and the
// notice gives FIELD_TEXT_LIMIT + 1. A number with that many digits is held back the same way. A
// text exactly at the limit is shown, and a missing value like volume shows its default "100".
TEST(HeldBackTexts, AFieldShowsANoticeForATextPastTheLimit) {
    using mde::editor::FIELD_TEXT_LIMIT;
    const std::string at_limit(FIELD_TEXT_LIMIT, 'x');
    std::string past_limit;
    for (std::size_t i = 0; i <= FIELD_TEXT_LIMIT; ++i) {
        past_limit += "曲";
    }
    json::Object entry = mde::DEFAULT_ENTRY();
    entry.set("title", json::Value(past_limit));
    entry.set("artist", json::Value(at_limit));
    entry.set("song_id", json::Value::integer_from_digits(std::string(FIELD_TEXT_LIMIT + 1, '7')));

    const Texts shown = mde::editor::shown_form_texts(entry);

    EXPECT_EQ(shown[form_field_index("title")],
              mde::editor::held_back_notice(FIELD_TEXT_LIMIT + 1));
    EXPECT_EQ(shown[form_field_index("song_id")],
              mde::editor::held_back_notice(FIELD_TEXT_LIMIT + 1));
    EXPECT_EQ(shown[form_field_index("artist")], at_limit);
    EXPECT_EQ(shown[form_field_index("volume")], "100");
    EXPECT_EQ(mde::editor::held_back_notice(10001),
              "（長すぎるため表示しません：10001文字。この欄を変えなければ元のまま保存されます）");
}

// A notice is refused even with a stored entry, so it can never be saved; a notice with an added
// character is plain text. Typing exactly the stored value's text keeps the stored value itself,
// here an integer. Without a stored entry, or with one more digit, the same digits are saved as a
// string.
TEST(HeldBackTexts, ANoticeIsNeverSavedAndALongStoredTextIsKeptAsItIs) {
    using mde::editor::FIELD_TEXT_LIMIT;
    const std::string long_digits(FIELD_TEXT_LIMIT + 1, '7');
    json::Object stored = mde::DEFAULT_ENTRY();
    stored.set("title", json::Value::integer_from_digits(long_digits));  // no text, but kept
    const struct {
        std::string title_text;
        const json::Object* stored;
        std::string outcome;
    } cases[] = {
        {mde::editor::held_back_notice(FIELD_TEXT_LIMIT + 1), &stored,
         "title には表示用の文が入っています。"},
        {mde::editor::held_back_notice(3), nullptr, "title には表示用の文が入っています。"},
        {mde::editor::held_back_notice(12) + "x", nullptr, "saved"},  // edited: text like any
        {long_digits, &stored, "kept"},
        {long_digits, nullptr, "saved"},
        {long_digits + "8", &stored, "saved"},
    };
    for (const auto& c : cases) {
        Texts texts = filled({{"title", c.title_text}});
        std::string outcome;
        try {
            const json::Object entry = mde::editor::collect_form(texts, c.stored);
            // A title that is not a string can only be the stored value carried over.
            outcome = entry.at("title").is_string() ? "saved" : "kept";
            if (outcome == "saved") {
                EXPECT_EQ(entry.at("title").as_string(), c.title_text);
            }
        } catch (const FormRefused& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.outcome) << c.title_text.substr(0, 40);
    }
}

// An entry holding nothing but song_id.
json::Value with_id(json::Value id) {
    return json::Value(json::Object{{"song_id", std::move(id)}});
}

// An empty database suggests 1000, and entries without song_id suggest 1. Otherwise the result is
// the largest id plus one: negative ids give -2 from -3, the full-width string "１２" is read as 12,
// and a 25-digit id is carried without overflow.
TEST(NextFreeId, LargestIdPlusOneOverEveryEntry) {
    const struct {
        json::Array entries;
        std::string next;
    } cases[] = {
        {{}, "1000"},
        {{with_id(json::Value(5)), with_id(json::Value(12)), with_id(json::Value(7))}, "13"},
        {{json::Value(json::Object{}), json::Value(json::Object{})}, "1"},
        {{with_id(json::Value(-9)), with_id(json::Value(-3))}, "-2"},
        {{with_id(json::Value("１２")), with_id(json::Value(3))}, "13"},
        {{with_id(json::Value::integer_from_digits("9999999999999999999999999"))},
         "10000000000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mde::editor::suggest_next_id(c.entries).text(), c.next);
    }
    // Longer than the batches in which the ids are read.
    json::Array long_database;
    for (int i = 0; i < 40; ++i) {
        long_database.push_back(with_id(json::Value(i == 33 ? 500 : i)));
    }
    EXPECT_EQ(mde::editor::suggest_next_id(long_database).text(), "501");

    // The first entry that cannot be read is the one named, also when an
    // entry after it is no object.
    const json::Array bad = {with_id(json::Value(1)), with_id(json::Value("abc")), json::Value(5)};
    try {
        mde::editor::suggest_next_id(bad);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("data[1].song_id: ", 0), 0u) << e.what();
    }
}

// Ids are compared as whole numbers, so the string "5" matches 5, and an entry without song_id
// matches -1. The positions come back in array order.
TEST(Duplicates, MissingIdCountsAsMinusOne) {
    const json::Array entries = {with_id(json::Value(5)), json::Value(json::Object{}),
                                 with_id(json::Value("5")), with_id(json::Value(6))};
    EXPECT_EQ(mde::editor::positions_with_id(entries, WholeNumber(5)),
              (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(mde::editor::positions_with_id(entries, WholeNumber(-1)),
              (std::vector<std::size_t>{1}));
    EXPECT_TRUE(mde::editor::positions_with_id(entries, WholeNumber(7)).empty());
}

// DEFAULT_ENTRY's keys come first in KEY_ORDER, with the entry's values put in their place, so
// title is second. Foreign keys follow after all known keys.
TEST(Merges, DefaultsFirstThenTheEntry) {
    const json::Object merged = mde::editor::merge_with_defaults(
        json::Object{{"foreign", json::Value(1)}, {"title", json::Value("t")}});
    ASSERT_EQ(merged.size(), mde::KNOWN_KEY_COUNT + 1);
    EXPECT_EQ(merged[1].key(), "title");
    EXPECT_EQ(merged[1].value, json::Value("t"));
    EXPECT_EQ(merged[mde::KNOWN_KEY_COUNT].key(), "foreign");
}

// Each case: a stored entry (as JSON), the form's changes, and the merged
// entry the save gives (as JSON): keys with fields take the form's values;
// known keys without one keep what is stored, in place; known keys the
// entry lacks get their fixed values at the end; foreign keys stay.
TEST(Merges, KnownKeysWithoutAFieldKeepTheirStoredValues) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<std::pair<std::string_view, std::string>> form;
        const char* merged_start;  // the merged entry's first members, as an object
        std::vector<std::pair<std::string_view, json::Value>> kept;
        std::size_t foreign_keys;
    };
    const std::vector<Case> cases = {
        {"a game song's textures, folders and idents",
         R"({"song_id":1,"title":"t","texture_title":104,"texture_artist":204,)"
         R"("texture_genre":304,"texture_load":404,"texture_list":504,"other_folder":2,)"
         R"("bemani_folder":3,"splittable_diff":0,"SPA_ident":50,"DPL_ident":7,)"
         R"("afp_flag":1,"afp_data":["afp2","","","","","","","","",""]})",
         {{"volume", "80"}},
         R"({"song_id":1,"title":"t","texture_title":104,"texture_artist":204,)"
         R"("texture_genre":304,"texture_load":404,"texture_list":504,"other_folder":2,)"
         R"("bemani_folder":3,"splittable_diff":0,"SPA_ident":50,"DPL_ident":7,)"
         R"("afp_flag":1,"afp_data":["afp2","","","","","","","","",""],"title_ascii":""})",
         {{"volume", json::Value(80)}, {"texture_list", json::Value(504)}},
         0},
        {"an entry lacking some known keys",
         R"({"title":"old","texture_list":9})",
         {{"title", "new"}},
         R"({"title":"new","texture_list":9,"song_id":1,"title_ascii":"","genre":"g",)"
         R"("artist":"a","texture_title":0})",
         {{"SPB_ident", json::Value(48)}, {"splittable_diff", json::Value(1)}},
         0},
        {"foreign keys among known ones",
         R"({"zz_foreign":"keep","texture_title":3,"title":"old",)"
         R"("a_foreign":[1],"SPB_ident":7,"afp_data":{"odd":true}})",
         {{"title", "new"}},
         R"({"zz_foreign":"keep","texture_title":3,"title":"new","a_foreign":[1],)"
         R"("SPB_ident":7,"afp_data":{"odd":true},"song_id":1})",
         {{"afp_flag", json::Value(0)}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json::Object stored = json::parse(c.stored).as_object();
        Texts texts = filled();
        for (const auto& [key, text] : c.form) {
            texts[form_field_index(key)] = text;
        }
        // Given the stored entry, keys without a field take their stored values rather than
        // defaults, so the form can be merged without losing them.
        const json::Object form = mde::editor::collect_form(texts, &stored);
        // The merged entry keeps the stored key order and appends the known keys the stored entry
        // lacked. In the second case song_id, title_ascii, genre, artist and texture_title follow
        // title and texture_list, with texture_title at its fixed value 0.
        const json::Object merged = mde::editor::merge_into_stored(stored, form);
        EXPECT_EQ(merged.size(), mde::KNOWN_KEY_COUNT + c.foreign_keys);
        const json::Object start = json::parse(c.merged_start).as_object();
        // Checked first so that merged[i] stays in range for every member of start.
        ASSERT_LE(start.size(), merged.size());
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_EQ(merged[i].key(), start[i].key()) << i;
            EXPECT_EQ(merged[i].value, start[i].value) << start[i].key();
        }
        for (const auto& [key, value] : c.kept) {
            EXPECT_EQ(merged.at(key), value) << key;
        }
    }
}

}  // namespace
