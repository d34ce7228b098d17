#include "editor/form_entry.hpp"

#include <gtest/gtest.h>

#include <string>

#include "database/song_entry.hpp"

namespace {

using mde::editor::FORM_FIELD_COUNT;
using mde::editor::form_field_index;
using mde::editor::FormRefused;
using mde::editor::WholeNumber;
using namespace std::string_literals;

using Texts = std::array<std::string, FORM_FIELD_COUNT>;

// A form that saves: every required field filled.
Texts filled(std::initializer_list<std::pair<std::string_view, std::string>> changes = {}) {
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

std::string refusal(const Texts& texts) {
    try {
        json::Object entry = mde::editor::collect_form(texts);
        mde::editor::check_required_fields(entry);
    } catch (const FormRefused& e) {
        return e.what();
    }
    return "saved";
}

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
        const json::Object entry = mde::editor::collect_form(filled({{c.key, c.text}}));
        EXPECT_EQ(entry.at(c.key), c.stored) << c.key << " " << c.text;
    }
}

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
    const std::string hostile = " [exec x] {$y} \\ \" 🎵 \0 "s;
    const json::Object entry = mde::editor::collect_form(filled({{"title", hostile}}));
    EXPECT_EQ(entry.at("title").as_string(), hostile);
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

TEST(HeldBackTexts, ASaveKeepsTheStoredValueWhileTheNoticeStands) {
    using mde::editor::FIELD_TEXT_LIMIT;
    const std::string long_title = std::string(FIELD_TEXT_LIMIT, 'x') + "曲";
    json::Object stored = mde::DEFAULT_ENTRY();
    stored.set("title", json::Value(long_title));
    stored.set("genre", json::Value("g"));
    stored.set("artist", json::Value("a"));
    stored.set("bga_filename", json::Value("b"));
    stored.set("song_id", json::Value(5));
    const Texts shown = mde::editor::shown_form_texts(stored);
    const std::string notice = shown[form_field_index("title")];
    const struct {
        std::string title_text;
        const json::Object* stored;
        std::string saved_title;
    } cases[] = {
        {notice, &stored, long_title},          // kept as stored
        {notice + "x", &stored, notice + "x"},  // edited: taken as typed
        {"new", &stored, "new"},
        {notice, nullptr, notice},  // a new entry has nothing stored to keep
    };
    for (const auto& c : cases) {
        Texts texts = shown;
        texts[form_field_index("title")] = c.title_text;
        const json::Object entry = mde::editor::collect_form(texts, c.stored);
        EXPECT_EQ(entry.at("title").as_string(), c.saved_title);
        EXPECT_EQ(entry.at("song_id"), json::Value(5));
    }
    // A notice of another length is text like any other.
    Texts texts = shown;
    texts[form_field_index("title")] = mde::editor::held_back_notice(FIELD_TEXT_LIMIT + 5);
    EXPECT_EQ(mde::editor::collect_form(texts, &stored).at("title").as_string(),
              texts[form_field_index("title")]);
}

json::Value with_id(json::Value id) {
    return json::Value(json::Object{{"song_id", std::move(id)}});
}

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

TEST(Duplicates, MissingIdCountsAsMinusOne) {
    const json::Array entries = {with_id(json::Value(5)), json::Value(json::Object{}),
                                 with_id(json::Value("5")), with_id(json::Value(6))};
    EXPECT_EQ(mde::editor::positions_with_id(entries, WholeNumber(5)),
              (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(mde::editor::positions_with_id(entries, WholeNumber(-1)),
              (std::vector<std::size_t>{1}));
    EXPECT_TRUE(mde::editor::positions_with_id(entries, WholeNumber(7)).empty());
}

TEST(Merges, DefaultsFirstThenTheEntry) {
    const json::Object merged = mde::editor::merge_with_defaults(
        json::Object{{"foreign", json::Value(1)}, {"title", json::Value("t")}});
    ASSERT_EQ(merged.size(), mde::KNOWN_KEY_COUNT + 1);
    EXPECT_EQ(merged[1].key(), "title");
    EXPECT_EQ(merged[1].value, json::Value("t"));
    EXPECT_EQ(merged[mde::KNOWN_KEY_COUNT].key(), "foreign");
}

TEST(Merges, StoredOrderAndForeignKeysKept) {
    const json::Object stored{{"zz_foreign", json::Value("keep")},
                              {"texture_title", json::Value(3)},
                              {"title", json::Value("old")},
                              {"a_foreign", json::Value(json::Array{json::Value(1)})},
                              {"SPB_ident", json::Value(7)}};
    const json::Object form = mde::editor::collect_form(filled({{"title", "new"}}));
    const json::Object merged = mde::editor::merge_preserve_unknown(stored, form);
    ASSERT_EQ(merged.size(), mde::KNOWN_KEY_COUNT + 2);
    const std::vector<std::string_view> first = {"zz_foreign", "texture_title", "title",
                                                 "a_foreign",  "SPB_ident",     "song_id"};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(merged[i].key(), first[i]);
    }
    EXPECT_EQ(merged.at("zz_foreign"), json::Value("keep"));
    EXPECT_EQ(merged.at("texture_title"), json::Value(0));
    EXPECT_EQ(merged.at("title"), json::Value("new"));
    EXPECT_EQ(merged.at("SPB_ident"), json::Value(48));
}

}  // namespace
