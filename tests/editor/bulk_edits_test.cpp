/*
 * Tests the bulk edits of a Document, which are planned and then committed as one undoable step,
 * and the value checks used by bulk change. Each plan_ call returns an empty optional when there
 * is nothing to change. commit applies a plan and returns its description and position. plan_undo
 * and plan_redo give plans that commit reverses or reapplies. Whole-document text before and after
 * proves that undo restores every entry exactly.
 */
#include "editor/bulk_edits.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "database/song_entry.hpp"
#include "editor/document.hpp"
#include "editor/form_entry.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "support/work_dir.hpp"

namespace {

using mde::editor::Document;
using mde::editor::FormRefused;

Document document_of(json::Array entries) {
    Document document;
    // Each test document uses the file name "music_data.json" and data_ver 32.
    document.replace("music_data.json", json::Value(32), std::move(entries));
    return document;
}

std::string whole(const Document& document) {
    // The text of all entries at indent 1 is compared as a whole, so any change to a value or to
    // member order shows up.
    return json::to_text(json::Value(document.entries()), 1);
}

std::vector<std::string> keys_of(const json::Value& entry) {
    std::vector<std::string> keys;
    // Keys come out in stored order, which lets the tests check where filled keys land.
    for (const json::Member& member : entry.as_object()) {
        keys.emplace_back(member.key());
    }
    return keys;
}

TEST(FillMissingKeys, AddsTheFixedValuesBehindEachEntrysMembersAndSavesAfter) {
    mde::testing::TempDir dir;
    Document document = document_of(json::parse(R"([
        {"zz": [1], "title": "hand made", "song_id": 7, "SPB_level": 3},
        {"song_id": 8}
    ])")
                                        .as_array());
    const std::string before = whole(document);
    // The save refuses entries that lack known keys, so nothing can be written until they are
    // filled.
    EXPECT_THROW(mde::write_json(dir.file("before.json"), json::Value(32), document.entries()),
                 std::exception);

    auto planned = document.plan_fill_missing_keys();
    ASSERT_TRUE(planned.has_value());
    const mde::editor::EditResult result = document.commit(std::move(*planned));
    EXPECT_EQ(result.description, "足りないキーの補完");
    EXPECT_FALSE(result.position.has_value());

    const json::Object& first = document.entries()[0].as_object();
    // 41 members: the 40 known keys (a lone {"song_id": 1} grows to 40 below) plus the foreign
    // "zz".
    ASSERT_EQ(first.size(), 41U);
    const std::vector<std::string> keys = keys_of(document.entries()[0]);
    // Existing members keep their places, and the missing known keys follow in KEY_ORDER. title
    // and song_id are already present, so title_ascii and genre come first.
    EXPECT_EQ(
        (std::vector<std::string>(keys.begin(), keys.begin() + 6)),
        (std::vector<std::string>{"zz", "title", "song_id", "SPB_level", "title_ascii", "genre"}));
    // Values already present are kept; only absent keys take DEFAULT_ENTRY's values.
    EXPECT_EQ(first.at("SPB_level"), json::Value(3));
    EXPECT_EQ(first.at("volume"), json::Value(100));
    EXPECT_EQ(first.at("SPA_ident"), json::Value(48));
    EXPECT_EQ(first.at("afp_data"), mde::DEFAULT_ENTRY().at("afp_data"));

    const std::string path = dir.file("music_data.json");
    // Saving reorders members, unlike the in-memory entry: known keys follow KEY_ORDER and the
    // foreign "zz" comes after them.
    mde::write_json(path, document.data_ver(), document.entries());
    const json::Value read = mde::read_json(path);
    const json::Array& saved = read.as_object().at("data").as_array();
    ASSERT_EQ(saved.size(), 2U);
    std::vector<std::string> expected(mde::KEY_ORDER.begin(), mde::KEY_ORDER.end());
    EXPECT_EQ(keys_of(saved[1]), expected);
    expected.push_back("zz");
    EXPECT_EQ(keys_of(saved[0]), expected);
    EXPECT_EQ(saved[0].as_object().at("title"), json::Value("hand made"));

    // Undo must give back the exact text, including the original member order.
    document.commit(document.plan_undo());
    EXPECT_EQ(whole(document), before);
}

TEST(FillMissingKeys, LeavesCompleteEntriesAndOtherElementsAlone) {
    Document complete = document_of(json::Array{json::Value(mde::DEFAULT_ENTRY())});
    EXPECT_FALSE(complete.plan_fill_missing_keys().has_value());

    // Elements that are not objects, here a number and null, are passed over untouched.
    Document mixed = document_of(json::parse(R"([3, {"song_id": 1}, null])").as_array());
    mixed.commit(*mixed.plan_fill_missing_keys());
    EXPECT_EQ(mixed.entries()[0], json::Value(3));
    EXPECT_EQ(mixed.entries()[1].as_object().size(), 40U);
    EXPECT_TRUE(mixed.entries()[2].is_null());
}

// The cases pin the parsing: full-width digits and surrounding spaces are accepted for levels, the
// range is 0 to 99, and only whole numbers pass. An empty volume becomes 100, "_" is accepted
// inside a number, text keeps its spaces, and the required fields refuse blank input.
TEST(BulkChange, ReadsAndChecksTheValueAsTheFormDoes) {
    struct Case {
        const char* key;
        std::string text;
        json::Value value;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"SPB_level", "12", json::Value(12), ""},
        {"DPL_level", " ９ ", json::Value(9), ""},
        {"SPB_level", "100", {}, "SPB_level は 0〜99 で入力してください"},
        {"SPN_level", "7.0", {}, "SPN_level は整数で入力してください"},
        {"volume", "", json::Value(100), ""},
        {"game_version", "abc", {}, "game_version は整数で入力してください"},
        {"bga_delay", "-1_000", json::Value(-1000), ""},
        {"title_ascii", "", json::Value(""), ""},
        {"genre", " spaced ", json::Value(" spaced "), ""},
        {"artist",
         " ",
         {},
         "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：artist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        if (c.refusal.empty()) {
            EXPECT_EQ(mde::editor::bulk_change_value(c.key, c.text), c.value);
        } else {
            try {
                mde::editor::bulk_change_value(c.key, c.text);
                ADD_FAILURE() << "not refused";
            } catch (const FormRefused& refused) {
                EXPECT_EQ(refused.what(), c.refusal);
            }
        }
    }
    // song_id cannot be bulk changed and is rejected with invalid_argument rather than a form
    // refusal.
    EXPECT_THROW(mde::editor::bulk_change_value("song_id", "1"), std::invalid_argument);
    const std::vector<std::string_view> keys = mde::editor::bulk_change_keys();
    EXPECT_EQ(keys.size(), 19U);
    EXPECT_EQ(keys.front(), "title");
}

TEST(BulkChange, ChangesTheGivenSongsOnlyAndIsUndoneAsOne) {
    Document document = document_of(json::parse(R"([
        {"song_id": 1, "game_version": 3},
        {"song_id": 2, "game_version": 5},
        {"song_id": 3},
        {"song_id": 4, "game_version": 3}
    ])")
                                        .as_array());
    const std::string before = whole(document);
    // Indices may come in any order; index 3 is left out and must keep version 3. Index 1 already
    // holds 5, yet the description counts three songs, one for each given index.
    const std::vector<std::size_t> shown = {2, 1, 0};
    auto planned = document.plan_bulk_change(shown, "game_version", "5");
    ASSERT_TRUE(planned.has_value());
    std::vector<std::string> planned_texts;
    // The plan's preview of the entries must match what commit actually leaves.
    for (const json::Value* entry : planned->entries_after()) {
        planned_texts.push_back(json::to_text(*entry, 0));
    }
    EXPECT_EQ(document.commit(std::move(*planned)).description, "一括変更（3曲）");
    EXPECT_EQ(whole(document), json::to_text(json::parse(R"([
        {"song_id": 1, "game_version": 5},
        {"song_id": 2, "game_version": 5},
        {"song_id": 3, "game_version": 5},
        {"song_id": 4, "game_version": 3}
    ])"),
                                             1));
    std::vector<std::string> committed;
    for (const json::Value& entry : document.entries()) {
        committed.push_back(json::to_text(entry, 0));
    }
    EXPECT_EQ(committed, planned_texts);
    const std::string after = whole(document);

    // Undo reports the same description as the edit it reverses.
    EXPECT_EQ(document.commit(document.plan_undo()).description, "一括変更（3曲）");
    EXPECT_EQ(whole(document), before);
    document.commit(document.plan_redo());
    EXPECT_EQ(whole(document), after);

    // Once every given song already holds 5, there is nothing to plan. A value the form would
    // refuse throws at planning time.
    EXPECT_FALSE(document.plan_bulk_change(shown, "game_version", "5").has_value());
    EXPECT_THROW(document.plan_bulk_change(shown, "SPB_level", "-1"), FormRefused);
}

// Fills 100,000 default entries with alternating versions 0 and 1. It then checks that one commit
// changes them all and one undo restores each entry's version by index parity.
TEST(BulkChange, ChangesAHundredThousandSongsAndUndoesThem) {
    json::Array entries;
    for (int i = 0; i < 100'000; ++i) {
        json::Object entry = mde::DEFAULT_ENTRY();
        entry.set("song_id", json::Value(i));
        entry.set("game_version", json::Value(i % 2));
        entries.push_back(json::Value(std::move(entry)));
    }
    Document document = document_of(std::move(entries));
    std::vector<std::size_t> all(100'000);
    std::iota(all.begin(), all.end(), 0);
    document.commit(*document.plan_bulk_change(all, "game_version", "1"));
    for (const json::Value& entry : document.entries()) {
        ASSERT_EQ(entry.as_object().at("game_version"), json::Value(1));
    }
    document.commit(document.plan_undo());
    for (std::size_t i = 0; i < document.entries().size(); ++i) {
        ASSERT_EQ(document.entries()[i].as_object().at("game_version"),
                  json::Value(static_cast<int>(i % 2)));
    }
}

}  // namespace
