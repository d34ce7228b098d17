// A commit that runs out of memory part-way leaves the document as it was.
// This program replaces operator new to fail the allocation of one's
// choosing, so it is a program of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "document_fixture.hpp"
#include "editor/document.hpp"
#include "json/writer.hpp"

namespace {

// Allocations that may still succeed before one fails; negative: no limit.
long allocations_left = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocations_left == 0) {
        throw std::bad_alloc();
    }
    if (allocations_left > 0) {
        --allocations_left;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using mde::editor::Document;
using mde::editor::PlannedEdit;

// Lets `count` allocations succeed and fails the next, while it lives.
class AllocationLimit {
  public:
    explicit AllocationLimit(long count) { allocations_left = count; }
    ~AllocationLimit() { allocations_left = -1; }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

constexpr std::string_view kSongs = R"([
    {"song_id": 5, "title": "five", "extra": [1, 2]},
    {"song_id": 3, "title": "three"},
    {"song_id": 9, "title": "nine", "artist": "x"}
])";

// Everything a user can see of the document: its entries, whether they are
// unsaved, what undo and redo would do.
std::string state_of(const Document& document) {
    std::string state = json::to_text(json::Value(document.entries()), 1);
    state += document.unsaved() ? "\nunsaved" : "\nsaved";
    state += "\nundo: " + (document.can_undo() ? document.undo_name() : std::string("-"));
    state += "\nredo: " + (document.can_redo() ? document.redo_name() : std::string("-"));
    state += "\nrevision " + std::to_string(document.revision());
    return state;
}

// Every kind of change, and undo and redo of one, each committed with its
// first allocation failing, then its second, and so on until it succeeds:
// every failed commit leaves the document exactly as it was.
TEST(DocumentCommit, AFailedAllocationLeavesTheDocumentAsItWas) {
    struct Case {
        std::string name;
        // Brings the document to where the plan is made.
        std::function<void(Document&)> before;
        std::function<PlannedEdit(const Document&)> plan;
        // Whether the commit needs memory at all: a redo finds room for its
        // record where the undo left it.
        bool allocates = true;
    };
    const auto nothing = [](Document&) {};
    const auto changed_twice = [](Document& d) {
        d.commit(*d.plan_form_save(mde::testing::song_form(5, "FIVE"), 0));
        d.commit(d.plan_delete(1));
        d.mark_saved();
    };
    const std::vector<Case> cases = {
        {"update with new keys", nothing,
         [](const Document& d) {
             return *d.plan_form_save(mde::testing::song_form(5, "FIVE"), 0);
         }},
        {"add", nothing,
         [](const Document& d) {
             return *d.plan_form_save(mde::testing::song_form(10, "ten"), std::nullopt);
         }},
        {"delete", nothing, [](const Document& d) { return d.plan_delete(1); }},
        {"re-order", nothing, [](const Document& d) { return d.plan_sort_by_id(); }},
        {"fill missing keys", nothing,
         [](const Document& d) { return *d.plan_fill_missing_keys(); }},
        {"add songs", nothing,
         [](const Document& d) {
             std::vector<json::Value> songs;
             songs.push_back(json::parse(R"({"song_id": 10})"));
             songs.push_back(json::parse(R"({"song_id": 11})"));
             return d.plan_add_songs(std::move(songs));
         }},
        {"undo of a delete", changed_twice, [](const Document& d) { return d.plan_undo(); }},
        {"undo of an update",
         [&](Document& d) {
             changed_twice(d);
             d.commit(d.plan_undo());
         },
         [](const Document& d) { return d.plan_undo(); }},
        {"redo of a delete",
         [&](Document& d) {
             changed_twice(d);
             d.commit(d.plan_undo());
         },
         [](const Document& d) { return d.plan_redo(); }, false},
        {"redo of an update",
         [&](Document& d) {
             changed_twice(d);
             d.commit(d.plan_undo());
             d.commit(d.plan_undo());
         },
         [](const Document& d) { return d.plan_redo(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long failures = 0;
        for (long allowed = 0;; ++allowed) {
            Document document = mde::testing::document_of(kSongs);
            c.before(document);
            const std::string before = state_of(document);
            PlannedEdit plan = c.plan(document);
            bool committed = true;
            try {
                const AllocationLimit limit(allowed);
                document.commit(std::move(plan));
            } catch (const std::bad_alloc&) {
                committed = false;
            }
            if (committed) {
                EXPECT_NE(state_of(document), before);
                break;
            }
            ++failures;
            ASSERT_EQ(state_of(document), before) << "allocation " << allowed << " failed";
        }
        // The room for the record at least is taken before anything changes.
        EXPECT_EQ(failures > 0, c.allocates) << failures;
    }
}

}  // namespace
