/*
 * Drives Document through plans and commits. Each plan_* call describes a change without moving
 * the revision, commit applies it and returns an EditResult with a position to select and a
 * description, and undo and redo are plans committed the same way. The tests check that undo gives
 * back every member in place and that unsaved follows the state last read or saved. They also
 * check that refused form saves and stale plans change nothing, and that revision moves on at
 * every change to the entries and at nothing else.
 */
#include "editor/document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document_fixture.hpp"
#include "editor/form_entry.hpp"
#include "editor/form_fields.hpp"
#include "editor/text_form.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

using mde::editor::Document;
using mde::editor::EditResult;
using mde::editor::FORM_FIELD_COUNT;
using mde::editor::FormRefused;
using FormTexts = std::array<std::string, FORM_FIELD_COUNT>;
using mde::testing::document_of;
using mde::testing::song_form;

// "id:title" of every entry in order: enough to see what moved and what changed.
std::string summary(const Document& document) {
    // An entry without song_id shows as "-" and one without a title shows an empty title, so
    // entries with missing keys can still be summarised.
    std::string out;
    for (const json::Value& entry : document.entries()) {
        const json::Object& object = entry.as_object();
        const json::Value* id = object.find("song_id");
        const json::Value* title = object.find("title");
        out += (out.empty() ? "" : " ") + (id ? mde::editor::text_form(*id) : std::string("-")) +
               ":" + (title ? mde::editor::text_form(*title) : std::string());
    }
    return out;
}

// The entries as text, to see that an undo gives back every member in its place.
std::string whole(const Document& document) {
    // Indented text of all entries, so key order and foreign members count in comparisons, not
    // only ids and titles.
    return json::to_text(json::Value(document.entries()), 1);
}

// plan_form_save gives no plan when the form would change nothing; the helper then returns a
// default EditResult and commits nothing.
EditResult save(Document& document, const FormTexts& texts, std::optional<std::size_t> target) {
    auto planned = document.plan_form_save(texts, target);
    if (!planned) {
        return {};
    }
    return document.commit(std::move(*planned));
}

EditResult undo(Document& document) {
    return document.commit(document.plan_undo());
}

EditResult redo(Document& document) {
    return document.commit(document.plan_redo());
}

// The ids are out of order and each entry lacks known keys, so an update also adds keys and a
// re-order moves entries: 5 3 9 becomes 3 5 9.
constexpr std::string_view kThree = R"([
    {"song_id": 5, "title": "five", "extra": [1, 2]},
    {"song_id": 3, "title": "three"},
    {"song_id": 9, "title": "nine", "artist": "x"}
])";

// What a plan says the entries will be is what commit makes of them.
void expect_plan_matches_commit(Document& document, mde::editor::PlannedEdit planned,
                                const std::function<EditResult(mde::editor::PlannedEdit)>& commit) {
    // entries_after points into the plan, which commit consumes, so the expected entries are
    // turned into text before the commit.
    std::vector<std::string> expected;
    for (const json::Value* entry : planned.entries_after()) {
        expected.push_back(json::to_text(*entry, 1));
    }
    commit(std::move(planned));
    std::vector<std::string> actual;
    for (const json::Value& entry : document.entries()) {
        actual.push_back(json::to_text(entry, 1));
    }
    EXPECT_EQ(actual, expected);
}

TEST(Document, EveryChangeIsUndoneAndRedoneWholly) {
    // selected_after_undo is the row to show after the change is undone: the restored entry for a
    // delete or an update, and none after an add or a re-order.
    struct Case {
        std::string name;
        std::function<EditResult(Document&)> change;
        std::string after;
        std::optional<std::size_t> selected_after_change;
        std::optional<std::size_t> selected_after_undo;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"update", [](Document& d) { return save(d, song_form(5, "FIVE"), 0); },
         "5:FIVE 3:three 9:nine", 0, 0, "1曲を更新"},
        {"update to a new id", [](Document& d) { return save(d, song_form(7, "seven"), 2); },
         "5:five 3:three 7:seven", 2, 2, "1曲を更新"},
        {"add", [](Document& d) { return save(d, song_form(10, "ten"), std::nullopt); },
         "5:five 3:three 9:nine 10:ten", 3, std::nullopt, "1曲を追加"},
        {"delete", [](Document& d) { return d.commit(d.plan_delete(1)); }, "5:five 9:nine",
         std::nullopt, 1, "1曲を削除"},
        {"re-order", [](Document& d) { return d.commit(d.plan_sort_by_id()); },
         "3:three 5:five 9:nine", std::nullopt, std::nullopt, "song_idで並び替え"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = document_of(kThree);
        const std::string before = whole(document);

        const EditResult changed = c.change(document);
        EXPECT_EQ(summary(document), c.after);
        EXPECT_EQ(changed.position, c.selected_after_change);
        EXPECT_EQ(changed.description, c.description);
        EXPECT_TRUE(document.unsaved());
        const std::string after = whole(document);

        // The undo goes back to the state as read, which also counts as saved, so unsaved turns
        // false again.
        const EditResult undone = undo(document);
        EXPECT_EQ(whole(document), before);
        EXPECT_EQ(undone.position, c.selected_after_undo);
        EXPECT_EQ(undone.description, c.description);
        EXPECT_FALSE(document.unsaved());
        EXPECT_FALSE(document.can_undo());
        ASSERT_TRUE(document.can_redo());

        // A redo must give the same position as the original change, so the same row is selected
        // again.
        const EditResult redone = redo(document);
        EXPECT_EQ(whole(document), after);
        EXPECT_EQ(redone.position, c.selected_after_change);
        EXPECT_TRUE(document.unsaved());
    }
}

TEST(Document, PlansShowTheEntriesAsCommitLeavesThem) {
    Document document = document_of(kThree);
    // Every step keeps the revision current, so each new plan is made on the entries the last
    // commit left.
    expect_plan_matches_commit(document, *document.plan_form_save(song_form(1, "one"), 2),
                               [&](auto p) { return document.commit(std::move(p)); });
    expect_plan_matches_commit(document,
                               *document.plan_form_save(song_form(4, "four"), std::nullopt),
                               [&](auto p) { return document.commit(std::move(p)); });
    expect_plan_matches_commit(document, document.plan_sort_by_id(),
                               [&](auto p) { return document.commit(std::move(p)); });
    expect_plan_matches_commit(document, document.plan_delete(0),
                               [&](auto p) { return document.commit(std::move(p)); });
    // Four undos walk back 3 4 5 → 1 3 4 5 → 5 3 1 4 → 5 3 1 → 5 3 9, each checked against its own
    // plan.
    for (int i = 0; i < 4; ++i) {
        expect_plan_matches_commit(document, document.plan_undo(),
                                   [&](auto p) { return document.commit(std::move(p)); });
    }
    EXPECT_EQ(summary(document), "5:five 3:three 9:nine");
    // Four redos replay the update, the add, the sort and the delete, ending at 3 4 5.
    for (int i = 0; i < 4; ++i) {
        expect_plan_matches_commit(document, document.plan_redo(),
                                   [&](auto p) { return document.commit(std::move(p)); });
    }
    EXPECT_EQ(summary(document), "3:three 4:four 5:five");
}

TEST(Document, UpdateKeepsForeignKeysAndUndoRemovesTheKeysItAdded) {
    Document document = document_of(R"([{"song_id": 5, "zz": 1, "title": "five"}])");
    const std::string before = whole(document);
    save(document, song_form(5, "FIVE"), 0);
    const json::Object& entry = document.entries()[0].as_object();
    // Keys the entry had keep their places, and the missing known keys are added after them.
    EXPECT_EQ(entry[0].key(), "song_id");
    EXPECT_EQ(entry[1].key(), "zz");
    EXPECT_EQ(entry[2].key(), "title");
    // 40 known keys and the foreign one: song_id and title are already there, and the other 38 are
    // added.
    EXPECT_EQ(entry.size(), 41u);  // 40 known keys and the foreign one
    undo(document);
    // Undo takes the 38 added keys out again as well as restoring the title.
    EXPECT_EQ(whole(document), before);
}

TEST(Document, RefusalsChangeNothing) {
    struct Case {
        std::string name;
        FormTexts texts;
        std::optional<std::size_t> target;
        std::string message;
    };
    FormTexts bad_level = song_form(5, "x");
    // SPA_level is one past the top of 0..99.
    bad_level[mde::editor::form_field_index("SPA_level")] = "100";
    // A title of a single space counts as empty.
    FormTexts no_title = song_form(5, " ");
    const std::vector<Case> cases = {
        {"level", bad_level, 0, "SPA_level は 0〜99 で入力してください"},
        {"required", no_title, 0,
         "必須項目（title/artist/genre/bga_filename）は空にできません。\n空の項目：title"},
        {"add duplicate", song_form(3, "x"), std::nullopt, "song_id 3 は既に存在します。"},
        {"update onto another id", song_form(9, "x"), 0, "song_id 9 は既に存在します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = document_of(kThree);
        const std::string before = whole(document);
        // A refusal is thrown by plan_form_save itself, so nothing reaches commit and the document
        // has nothing to undo.
        try {
            (void)document.plan_form_save(c.texts, c.target);
            ADD_FAILURE() << "not refused";
        } catch (const FormRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.message);
        }
        EXPECT_EQ(whole(document), before);
        EXPECT_FALSE(document.can_undo());
        EXPECT_FALSE(document.unsaved());
    }
}

TEST(Document, UnreadableIdsRefuseTheReorderAndTheSave) {
    // Entry 0 has an unreadable song_id, so neither id order nor a clash check can be decided.
    Document document = document_of(R"([{"song_id": "abc", "title": "t"}, {"song_id": 1}])");
    const std::string before = whole(document);
    // Any std::exception is accepted; the test only requires that both are refused and nothing
    // changes.
    EXPECT_THROW((void)document.plan_sort_by_id(), std::exception);
    EXPECT_THROW((void)document.plan_form_save(song_form(2, "x"), std::nullopt), std::exception);
    EXPECT_EQ(whole(document), before);
    EXPECT_FALSE(document.can_undo());
}

TEST(Document, SavingTheFormUnchangedIsNoChange) {
    Document document = document_of(kThree);
    // Entry 1 lacks most known keys, so this first save of the same texts is still a change.
    save(document, song_form(3, "three"), 1);  // fills in the keys the file lacked
    ASSERT_TRUE(document.can_undo());
    undo(document);
    redo(document);
    document.mark_saved();
    // Once the keys are there, saving the same texts again yields no plan, and no undo step or
    // unsaved mark follows.
    EXPECT_FALSE(document.plan_form_save(song_form(3, "three"), 1).has_value());
    EXPECT_FALSE(document.unsaved());
}

TEST(Document, UnsavedFollowsTheFileAsLastReadOrWritten) {
    Document document = document_of(kThree);
    EXPECT_FALSE(document.unsaved());
    save(document, song_form(5, "FIVE"), 0);
    EXPECT_TRUE(document.unsaved());
    document.mark_saved();
    EXPECT_FALSE(document.unsaved());
    // unsaved compares with the state last saved, not a flag: after undo the entries differ from
    // the file, and redo brings them back in line.
    undo(document);  // the file holds FIVE now
    EXPECT_TRUE(document.unsaved());
    redo(document);
    EXPECT_FALSE(document.unsaved());

    // A new change after an undo forgets what was undone.
    undo(document);
    save(document, song_form(3, "THREE"), 1);
    EXPECT_FALSE(document.can_redo());
    EXPECT_TRUE(document.unsaved());

    // Opening a file forgets the history and has nothing unsaved.
    document.replace("other.json", json::Value(1), json::Array{});
    EXPECT_FALSE(document.can_undo());
    EXPECT_FALSE(document.can_redo());
    EXPECT_FALSE(document.unsaved());
}

TEST(Document, ANewDocumentHasNothingUnsavedUntilItChanges) {
    Document document;
    EXPECT_FALSE(document.path().has_value());
    // A new document has no path and starts with data_ver 32.
    EXPECT_EQ(document.data_ver(), json::Value(32));
    EXPECT_FALSE(document.unsaved());
    save(document, song_form(1000, "first"), std::nullopt);
    EXPECT_TRUE(document.unsaved());
    undo(document);
    EXPECT_FALSE(document.unsaved());
    EXPECT_TRUE(document.entries().empty());
}

TEST(Document, UndoOfADeleteAfterASearchPutsTheEntryBackInPlace) {
    // The list showed only the rows matching "n"; the row picked was the
    // entry at position 2 of the file.
    Document document = document_of(kThree);
    const std::string before = whole(document);
    // Deleting position 2 first leaves position 0 unchanged for the second delete.
    document.commit(document.plan_delete(2));
    document.commit(document.plan_delete(0));
    EXPECT_EQ(summary(document), "3:three");
    // The undos run in reverse order: 5 returns to 0, then 9 returns to 2, each reporting where it
    // went back.
    EXPECT_EQ(undo(document).position, 0u);
    EXPECT_EQ(undo(document).position, 2u);
    EXPECT_EQ(whole(document), before);
}

// A re-order of songs already in id order moves nothing: the window commits
// no such plan, so it leaves no undo step and nothing unsaved.
TEST(Document, AReorderOfSongsInOrderMovesNothing) {
    // moves_nothing says whether committing the plan would leave the entries as they are.
    const struct {
        const char* entries;
        bool moves_nothing;
    } cases[] = {
        {R"([])", true},
        {R"([{"song_id": 1}, {"song_id": 2}, {"song_id": 2}])", true},
        {R"([{"song_id": 2}, {"song_id": 1}])", false},
    };
    for (const auto& c : cases) {
        const Document document = document_of(c.entries);
        EXPECT_EQ(document.plan_sort_by_id().moves_nothing(), c.moves_nothing) << c.entries;
    }
    const Document document = document_of(R"([{"song_id": 1}])");
    // A delete always changes the entries, even on a one-song list.
    EXPECT_FALSE(document.plan_delete(0).moves_nothing());
}

TEST(Document, UndoOfAReorderAfterEditsRestoresTheFileOrder) {
    Document document = document_of(kThree);
    // 5 3 9 becomes 5 3 1.
    save(document, song_form(1, "one"), 2);  // 5 3 1
    // The sort gives 1 3 5, so the song edited next is at position 0 though it came from position
    // 2 of the file.
    document.commit(document.plan_sort_by_id());
    EXPECT_EQ(summary(document), "1:one 3:three 5:five");
    save(document, song_form(2, "two"), 0);  // the entry that stood last in the file
    // The undo position is 0, where that song stands in the current order, not where it stood in
    // the file.
    EXPECT_EQ(undo(document).position, 0u);
    undo(document);
    EXPECT_EQ(summary(document), "5:five 3:three 1:one");
    undo(document);
    EXPECT_EQ(summary(document), "5:five 3:three 9:nine");
}

}  // namespace

namespace {

// The song list keeps its sorted order while the revision stays: every change
// to the entries must move it on, and nothing else may.
TEST(Document, RevisionMovesOnAtEveryChangeToTheEntriesAndAtNothingElse) {
    Document document = document_of(R"([{"song_id": 2, "title": "b"}, {"song_id": 1}])");
    // seen holds every revision so far, so changed also catches a revision that goes back to an
    // earlier number.
    std::vector<std::uint64_t> seen = {document.revision()};
    const auto changed = [&](const char* what) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), document.revision()), 0) << what;
        seen.push_back(document.revision());
    };
    const auto unchanged = [&](const char* what) {
        EXPECT_EQ(document.revision(), seen.back()) << what;
    };

    (void)document.plan_sort_by_id();
    (void)document.plan_delete(0);
    (void)document.plan_form_save(song_form(3, "c"), std::nullopt);
    unchanged("plans");
    document.commit(document.plan_sort_by_id());
    changed("commit");
    document.commit(document.plan_undo());
    changed("undo");
    document.commit(document.plan_redo());
    changed("redo");
    document.mark_saved();
    document.set_path("other.json");
    unchanged("saved, path");
    // Opening a file counts as a change to the entries even when the new list is the same.
    document.replace("music_data.json", json::Value(32), json::parse("[]").as_array());
    changed("replace");
}

// Songs from chart folders come in at the end as one change, which undo
// takes back whole and redo makes again, with the first added song to show.
TEST(Document, SongsAddedTogetherAreOneChange) {
    Document document = document_of(kThree);
    const std::string before = whole(document);
    std::vector<json::Value> songs;
    songs.push_back(json::parse(R"({"song_id": 10, "title": "ten"})"));
    songs.push_back(json::parse(R"({"song_id": 11, "title": "eleven"})"));

    // The plan shows the two new songs after the existing three, in the order given.
    auto planned = document.plan_add_songs(std::move(songs));
    std::vector<std::string> titles;
    for (const json::Value* entry : planned.entries_after()) {
        titles.push_back(mde::editor::text_form(entry->as_object().at("title")));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"five", "three", "nine", "ten", "eleven"}));
    const EditResult added = document.commit(std::move(planned));
    EXPECT_EQ(added.description, "フォルダから追加（2曲）");
    // Position 3 is the index of the first song added, right after the three already there.
    EXPECT_EQ(added.position, std::optional<std::size_t>(3));
    const std::string after = whole(document);

    const EditResult undone = undo(document);
    EXPECT_EQ(undone.description, "フォルダから追加（2曲）");
    // After the undo the added songs are gone, so there is no row to select.
    EXPECT_EQ(undone.position, std::nullopt);
    EXPECT_EQ(whole(document), before);
    EXPECT_EQ(document.plan_redo().entries_after().size(), 5U);
    EXPECT_EQ(redo(document).position, std::optional<std::size_t>(3));
    EXPECT_EQ(whole(document), after);

    // An empty list of songs is refused instead of making an empty undo step.
    EXPECT_THROW((void)document.plan_add_songs({}), std::invalid_argument);
}

}  // namespace

namespace {

using mde::editor::PlanKind;
using mde::editor::StalePlan;

// Each plan says what its commit will do, and one commit makes every kind.
TEST(Document, EachKindOfPlanSaysWhatItIsAndOneCommitMakesIt) {
    Document document = document_of(kThree);
    auto change = document.plan_delete(0);
    EXPECT_EQ(change.kind(), PlanKind::change);
    // A plan records the revision it was made at; commit compares it with the document's current
    // revision.
    EXPECT_EQ(change.revision(), document.revision());
    document.commit(std::move(change));
    EXPECT_EQ(summary(document), "3:three 9:nine");

    auto undo_plan = document.plan_undo();
    EXPECT_EQ(undo_plan.kind(), PlanKind::undo);
    document.commit(std::move(undo_plan));
    EXPECT_EQ(summary(document), "5:five 3:three 9:nine");

    auto redo_plan = document.plan_redo();
    EXPECT_EQ(redo_plan.kind(), PlanKind::redo);
    document.commit(std::move(redo_plan));
    EXPECT_EQ(summary(document), "3:three 9:nine");
}

TEST(Document, NoUndoOrRedoIsPlannedWithoutHistory) {
    const Document document = document_of(kThree);
    // Both are refused with std::logic_error when the history is empty, since there is nothing to
    // undo or redo.
    EXPECT_THROW((void)document.plan_undo(), std::logic_error);
    EXPECT_THROW((void)document.plan_redo(), std::logic_error);
}

// A plan made before the entries changed names positions that may hold other
// songs now: committing it is refused, and nothing changes.
TEST(Document, APlanMadeBeforeTheEntriesChangedIsRefused) {
    struct Case {
        std::string name;
        // Makes a plan, then changes the document under it.
        std::function<mde::editor::PlannedEdit(Document&)> stale;
    };
    const std::vector<Case> cases = {
        {"a change after a change",
         [](Document& d) {
             // The plan names position 2, which holds a different song once position 0 is deleted.
             auto plan = d.plan_delete(2);
             d.commit(d.plan_delete(0));
             return plan;
         }},
        {"an undo after a change",
         [](Document& d) {
             d.commit(d.plan_delete(0));
             auto plan = d.plan_undo();
             // 3 9 is already in id order, but the commit still moves the revision, and that alone
             // makes the undo plan stale.
             d.commit(d.plan_sort_by_id());
             return plan;
         }},
        {"a redo after an undo",
         [](Document& d) {
             d.commit(d.plan_delete(0));
             d.commit(d.plan_delete(0));
             d.commit(d.plan_undo());
             auto plan = d.plan_redo();
             // The undo gives the document a new revision, so a redo planned before it is refused
             // even though a redo is still possible.
             d.commit(d.plan_undo());
             return plan;
         }},
        {"a change after a file was opened",
         [](Document& d) {
             auto plan = d.plan_delete(1);
             // The same entries read again still make the plan stale: plans are checked by
             // revision, not by content.
             d.replace("other.json", json::Value(32), json::parse(kThree).as_array());
             return plan;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = document_of(kThree);
        auto plan = c.stale(document);
        const std::string before = whole(document);
        // Everything a caller could observe is recorded so that each part can be checked after the
        // refusal.
        const std::uint64_t revision = document.revision();
        const bool unsaved = document.unsaved();
        const bool could_undo = document.can_undo();
        const bool could_redo = document.can_redo();
        try {
            document.commit(std::move(plan));
            ADD_FAILURE() << "not refused";
        } catch (const StalePlan& refused) {
            // The refusal's text must mention that the document changed.
            EXPECT_NE(std::string(refused.what()).find("changed"), std::string::npos)
                << refused.what();
        }
        EXPECT_EQ(whole(document), before);
        EXPECT_EQ(document.revision(), revision);
        EXPECT_EQ(document.unsaved(), unsaved);
        EXPECT_EQ(document.can_undo(), could_undo);
        EXPECT_EQ(document.can_redo(), could_redo);
    }
}

}  // namespace
