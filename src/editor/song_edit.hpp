// One change of the songs that can be taken back and made again. Each kind
// keeps only what its inverse needs: an update the old values of the members
// it changed, an add its position, a delete the entry and its position, a
// re-order one index per song, an add of many songs their position and count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/value.hpp"

namespace mde::editor {

// Replaces the members of the entry at `position` whose values differ, and
// appends members the entry lacked. `changed` holds the values that the
// change swaps in or out; `appended` holds the appended members while the
// change is not in effect.
struct UpdateEdit {
    std::size_t position = 0;
    struct Swap {
        std::uint32_t member;
        json::Value value;
    };
    std::vector<Swap> changed;
    std::uint32_t members_before = 0;  // the entry's member count without the appended ones
    std::vector<json::Member> appended;
};

// The entry at `position`, the end of the entries when it was added. `entry`
// holds it while the add is not in effect.
struct AddEdit {
    std::size_t position = 0;
    json::Value entry;
};

// Songs added at once at `position`, the end of the entries when they were
// added; `entries` holds them while the add is not in effect.
struct AddSongsEdit {
    std::size_t position = 0;
    std::vector<json::Value> entries;
    std::size_t count = 0;
};

// The entry that stood at `position`; `entry` holds it while the delete is in effect.
struct DeleteEdit {
    std::size_t position = 0;
    json::Value entry;
};

// order[i] is the position, before the re-order, of the entry now at i.
struct ReorderEdit {
    std::vector<std::uint32_t> order;
};

// Updates of many entries made and taken back as one change (the missing
// keys filled, a bulk change), at most one per entry.
struct ManyUpdatesEdit {
    std::vector<UpdateEdit> updates;
    std::string description;  // "足りないキーの補完" and the like
};

struct SongEdit {
    std::variant<UpdateEdit, AddEdit, DeleteEdit, ReorderEdit, ManyUpdatesEdit, AddSongsEdit>
        change;
    bool in_effect = false;

    // What the change does, for the status line: "1曲を更新" and the like.
    std::string description() const;
    // The change by name, for the edit menu: "曲の更新" and the like.
    std::string name() const;
};

// How the entries stand once `edit` is switched (made when it is not in
// effect, taken back when it is): one pointer per entry, into `entries` or
// to `scratch`, which holds an entry that does not stand in `entries` yet.
std::vector<const json::Value*> entries_after_switch(const json::Array& entries,
                                                     const SongEdit& edit, json::Value& scratch);

// Makes the edit or takes it back. Only moves, once it has the memory it
// needs: a failure to get it (the only failure) leaves the entries and the
// edit as they were.
void switch_edit(json::Array& entries, SongEdit& edit);

// The position of the entry that the edit touched and that stands after the
// switch just done, if any: the one to select and show.
std::optional<std::size_t> touched_position(const SongEdit& edit);

// Builds the update that turns the entry at `position` (an object) into
// `merged`, whose first members are the entry's own, by key, in order.
// Nothing when they are equal.
std::optional<SongEdit> update_edit(const json::Array& entries, std::size_t position,
                                    json::Object merged);

}  // namespace mde::editor
