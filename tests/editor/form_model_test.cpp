/*
 * Tests FormModel, which holds a loaded song's field texts, an undo history per field, and the
 * values held back behind a notice. changed() compares the current texts with those loaded, so
 * typing back to them counts as no change, while load, load_new and revert start afresh. type
 * records Kind::key changes in runs and Kind::whole changes as steps of their own. texts_to_save
 * gives the held value for a field still showing its notice.
 */
#include "editor/form_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "database/song_entry.hpp"
#include "editor/form_entry.hpp"

namespace {

using mde::editor::FIELD_TEXT_LIMIT;
using mde::editor::form_field_index;
using mde::editor::FormModel;
using mde::editor::TextHistory;

const std::size_t kTitle = form_field_index("title");
const std::size_t kTitleAscii = form_field_index("title_ascii");
const std::size_t kSongId = form_field_index("song_id");

json::Object song(const std::string& title) {
    json::Object entry = mde::DEFAULT_ENTRY();
    entry.set("song_id", json::Value(7));
    entry.set("title", json::Value(title));
    return entry;
}

// Types ASCII `text` at the end of a field one key at a time, as the field
// reports it.
void type_keys(FormModel& form, std::size_t field, const std::string& text) {
    // type takes the field's whole new text, so each key sends everything typed so far.
    std::string shown = form.text(field);
    for (const char c : text) {
        shown += c;
        form.type(field, shown);
    }
}

// A change counts only while the texts differ from those loaded. Typing back to "old", undoing,
// revert and a fresh load all count as unchanged. title_ascii is set to "old" because the chart's
// title also fills title_ascii, so importing "old" changes nothing; empty values change nothing
// either.
TEST(FormModel, ChangedFollowsEveryKindOfTextChange) {
    const struct {
        const char* what;
        std::function<void(FormModel&)> change;
        bool changed;
    } cases[] = {
        {"nothing", [](FormModel&) {}, false},
        {"a key", [](FormModel& f) { type_keys(f, kTitle, "x"); }, true},
        {"a key and Backspace",
         [](FormModel& f) {
             type_keys(f, kTitle, "x");
             f.type(kTitle, "old");
         },
         false},
        {"a paste", [](FormModel& f) { f.type(kTitle, "old pasted", TextHistory::Kind::whole); },
         true},
        {"a key in a level", [](FormModel& f) { f.type(form_field_index("SPA_level"), "3"); },
         true},
        {"a chart holding the texts shown",
         [](FormModel& f) { f.import_chart("old", std::nullopt, std::nullopt); }, false},
        {"a chart with a new title",
         [](FormModel& f) { f.import_chart("new", std::nullopt, std::nullopt); }, true},
        {"a chart without values", [](FormModel& f) { f.import_chart({}, {}, {}); }, false},
        {"a key undone",
         [](FormModel& f) {
             type_keys(f, kTitle, "xy");
             f.undo(kTitle);
         },
         false},
        {"a key undone and redone",
         [](FormModel& f) {
             type_keys(f, kTitle, "xy");
             f.undo(kTitle);
             f.redo(kTitle);
         },
         true},
        {"typing dropped",
         [](FormModel& f) {
             type_keys(f, kTitle, "xy");
             f.type(kSongId, "99");
             f.revert();
         },
         false},
        {"loaded afresh",
         [](FormModel& f) {
             type_keys(f, kTitle, "xy");
             f.load(song("other"), 3);
         },
         false},
    };
    for (const auto& c : cases) {
        FormModel form;
        json::Object entry = song("old");
        entry.set("title_ascii", json::Value("old"));
        form.load(entry, 0);
        c.change(form);
        EXPECT_EQ(form.changed(), c.changed) << c.what;
    }
}

// With nothing loaded, typing is never a change. load_new starts from the given id and the default
// texts, with no source and no change. Importing a chart then fills genre and artist, and
// title_ascii from the chart's title.
TEST(FormModel, NothingLoadedIsNeverChangedAndANewSongStartsUnchanged) {
    FormModel form;
    form.type(kTitle, "typed into an empty window");
    EXPECT_FALSE(form.changed());
    form.load_new("1000");
    EXPECT_EQ(form.text(kSongId), "1000");
    EXPECT_EQ(form.text(form_field_index("volume")), "100");
    EXPECT_FALSE(form.changed());
    EXPECT_FALSE(form.source().has_value());
    form.import_chart("曲", "g", "a");
    EXPECT_TRUE(form.changed());
    EXPECT_EQ(form.text(kTitleAscii), "曲");
    EXPECT_EQ(form.text(form_field_index("genre")), "g");
    EXPECT_EQ(form.text(form_field_index("artist")), "a");
}

// The title is FIELD_TEXT_LIMIT characters plus one, so it loads as a notice for FIELD_TEXT_LIMIT
// + 1. The value stays held while the field shows that notice, even after detach or a change
// elsewhere. Editing or emptying the field drops it, and undoing back to the notice restores it.
TEST(FormModel, AHeldBackTextIsSavedAndCopiedWhileItsNoticeStands) {
    const std::string long_title = std::string(FIELD_TEXT_LIMIT, 'x') + "曲";
    const std::string notice = mde::editor::held_back_notice(FIELD_TEXT_LIMIT + 1);
    const struct {
        const char* what;
        std::function<void(FormModel&)> change;
        bool held;
    } cases[] = {
        {"as loaded", [](FormModel&) {}, true},
        {"after the song's entry went", [](FormModel& f) { f.detach(); }, true},
        {"with a changed song_id", [](FormModel& f) { f.type(kSongId, "8"); }, true},
        {"the notice edited", [](FormModel& f) { type_keys(f, kTitle, "!"); }, false},
        {"the notice edited and undone",
         [](FormModel& f) {
             type_keys(f, kTitle, "!");
             f.undo(kTitle);
         },
         true},
        {"the field emptied", [](FormModel& f) { f.type(kTitle, ""); }, false},
    };
    for (const auto& c : cases) {
        FormModel form;
        form.load(song(long_title), 4);
        ASSERT_EQ(form.text(kTitle), notice);
        c.change(form);
        const std::string* held = form.held_text(kTitle);
        EXPECT_EQ(held != nullptr, c.held) << c.what;
        EXPECT_EQ(form.texts_to_save()[kTitle], c.held ? long_title : form.text(kTitle)) << c.what;
        EXPECT_EQ(form.held_text(kSongId), nullptr);
    }
    // A new song holds nothing back, whatever its fields show.
    FormModel form;
    form.load(song(long_title), 0);
    form.load_new("9");
    form.type(kTitle, notice, TextHistory::Kind::whole);
    EXPECT_EQ(form.held_text(kTitle), nullptr);
    EXPECT_EQ(form.texts_to_save()[kTitle], notice);  // which a save refuses
}

// Each case types a series of texts into one field (one key at a time, or
// whole), then undoes; `undone` is the text after each undo, in order.
TEST(FieldHistory, UndoTakesBackOneRunOfKeysOrOneWholeChangeAtATime) {
    struct Step {
        std::string text;
        TextHistory::Kind kind = TextHistory::Kind::key;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> undone;
    } cases[] = {
        {"a word", {{"a"}, {"ab"}, {"abc"}}, {""}},
        {"two words", {{"a"}, {"ab"}, {"ab "}, {"ab c"}}, {"ab ", "ab", ""}},
        {"Backspace run", {{"abc", TextHistory::Kind::whole}, {"ab"}, {"a"}}, {"abc", ""}},
        {"Delete run", {{"abcd", TextHistory::Kind::whole}, {"acd"}, {"ad"}}, {"abcd", ""}},
        {"typing elsewhere starts a step",
         {{"ac", TextHistory::Kind::whole}, {"acd"}, {"abcd"}},
         {"acd", "ac", ""}},
        {"a paste is a step of its own",
         {{"a"}, {"a pasted", TextHistory::Kind::whole}, {"a pastedx"}},
         {"a pasted", "a", ""}},
        {"characters beyond one byte", {{"曲"}, {"曲🎵"}}, {""}},
        {"a replaced selection", {{"hello", TextHistory::Kind::whole}, {"hxo"}}, {"hello", ""}},
    };
    for (const auto& c : cases) {
        FormModel form;
        form.load(song(""), 0);
        for (const Step& step : c.steps) {
            form.type(kTitle, step.text, step.kind);
        }
        const std::string typed = form.text(kTitle);
        std::vector<std::string> undone;
        while (form.undo(kTitle)) {
            undone.push_back(form.text(kTitle));
        }
        EXPECT_EQ(undone, c.undone) << c.what;
        while (form.redo(kTitle)) {
        }
        EXPECT_EQ(form.text(kTitle), typed) << c.what;
        EXPECT_FALSE(form.history(kTitleAscii).can_undo()) << c.what;
    }
}

// Typing after an undo leaves nothing to redo, and a load clears the whole history.
TEST(FieldHistory, AChangeAfterAnUndoForgetsTheRedoAndALoadForgetsAll) {
    FormModel form;
    form.load(song(""), 0);
    type_keys(form, kTitle, "one two");
    ASSERT_TRUE(form.undo(kTitle));
    EXPECT_EQ(form.text(kTitle), "one ");
    type_keys(form, kTitle, "2");
    EXPECT_FALSE(form.redo(kTitle));
    EXPECT_EQ(form.text(kTitle), "one 2");
    form.load(song("next"), 1);
    EXPECT_FALSE(form.undo(kTitle));
    EXPECT_EQ(form.text(kTitle), "next");
}

// Not a limit, a figure: what one field's history holds after 10,000 keys,
// typed as sentences (runs of words) and as keys that each make a step.
TEST(FieldHistory, MemoryAfterTenThousandKeystrokes) {
    const struct {
        const char* what;
        std::string key_pattern;
    } cases[] = {{"words", "word "}, {"every key a step", "a b "}};
    for (const auto& c : cases) {
        FormModel form;
        form.load(song(""), 0);
        std::string text;
        for (int key = 0; key < 10000; ++key) {
            // In the second pattern letters and spaces alternate, so no two
            // keys make one run.
            text += c.key_pattern[static_cast<std::size_t>(key) % c.key_pattern.size()];
            form.type(kTitle, text);
        }
        // Prints only a figure; the test itself checks just that something can be undone.
        std::cout << "[ MEASURE  ] field history after 10,000 keys (" << c.what
                  << "): " << form.history(kTitle).memory_bytes() << " bytes\n";
        EXPECT_TRUE(form.history(kTitle).can_undo());
    }
}

}  // namespace
