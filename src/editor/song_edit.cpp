/*
 * Holds each undoable song change as a SongEdit: the change itself plus an in_effect flag, which
 * is false until the change is first applied. switch_edit() moves entries and member values
 * between the entries and the edit, so the edit holds whichever side is not standing in the
 * entries, then flips in_effect; a second call reverses the first. entries_after_switch() gives
 * the same outcome as a list of pointers without touching the entries, in the form rows_after()
 * takes. update_edit() builds an update in its unapplied state, and touched_position() names the
 * entry a switch leaves standing.
 */
#include "editor/song_edit.hpp"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace mde::editor {

namespace {

// Lets one std::visit take one lambda per alternative; the guide below deduces the base classes
// from the lambdas given.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Turns a position into an iterator offset for begin() + offset(...).
std::ptrdiff_t offset(std::size_t position) {
    return static_cast<std::ptrdiff_t>(position);
}

std::vector<const json::Value*> pointers_to(const json::Array& entries) {
    std::vector<const json::Value*> view;
    // The extra slot lets the single entry of an add or a delete go in without the view
    // reallocating.
    view.reserve(entries.size() + 1);
    for (const json::Value& entry : entries) {
        view.push_back(&entry);
    }
    return view;
}

// The entry of an update as it stands after the switch.
json::Value updated_copy(const json::Value& stored, const UpdateEdit& update, bool in_effect) {
    // Works on a copy, so the stored entry stays as it is.
    json::Object copy = stored.as_object();
    for (const UpdateEdit::Swap& swap : update.changed) {
        copy[swap.member].value = swap.value;
    }
    // In effect, changed holds the old values and the members from members_before on are dropped;
    // not in effect, changed holds the new values and appended supplies the added members.
    if (in_effect) {
        while (copy.size() > update.members_before) {
            copy.erase(copy[copy.size() - 1].key());
        }
    } else {
        for (const json::Member& member : update.appended) {
            copy.append(member.key(), member.value);
        }
    }
    return json::Value(std::move(copy));
}

// Takes the memory the switch of an update needs, so that the switch itself
// only moves and no failure can leave it half done.
void prepare_update(json::Array& entries, UpdateEdit& update, bool in_effect) {
    json::Object& entry = entries[update.position].as_object();
    // Undoing moves every member from members_before on into appended; applying adds all of
    // appended to the entry.
    if (in_effect) {
        update.appended.reserve(entry.size() - update.members_before);
    } else {
        entry.reserve(entry.size() + update.appended.size());
    }
}

void switch_update(json::Array& entries, UpdateEdit& update, bool in_effect) {
    json::Object& entry = entries[update.position].as_object();
    for (UpdateEdit::Swap& swap : update.changed) {
        // The swap trades the entry's value for the edit's, so one changed list serves both
        // directions.
        std::swap(entry[swap.member].value, swap.value);
    }
    if (in_effect) {
        // Kept in their order, to be appended again by the next switch.
        for (std::size_t i = update.members_before; i < entry.size(); ++i) {
            update.appended.push_back(std::move(entry[i]));
        }
        // Removes members from the back, by key, until members_before remain; these are the
        // moved-from ones.
        while (entry.size() > update.members_before) {
            entry.erase(entry[entry.size() - 1].key());
        }
    } else {
        for (json::Member& member : update.appended) {
            entry.append(member.key(), std::move(member.value));
        }
        // Emptied, so the next undo fills appended from nothing.
        update.appended.clear();
    }
}

}  // namespace

// For a batch of updates this is the batch's own text; for added songs it carries their count.
std::string SongEdit::description() const {
    return std::visit(Overloaded{
                          [](const UpdateEdit&) { return std::string("1曲を更新"); },
                          [](const AddEdit&) { return std::string("1曲を追加"); },
                          [](const DeleteEdit&) { return std::string("1曲を削除"); },
                          [](const ReorderEdit&) { return std::string("song_idで並び替え"); },
                          [](const ManyUpdatesEdit& many) { return many.description; },
                          [](const AddSongsEdit& add) {
                              return "フォルダから追加（" + std::to_string(add.count) + "曲）";
                          },
                      },
                      change);
}

// Differs from description() only for update, add and delete.
std::string SongEdit::name() const {
    return std::visit(Overloaded{
                          [](const UpdateEdit&) { return std::string("曲の更新"); },
                          [](const AddEdit&) { return std::string("曲の追加"); },
                          [](const DeleteEdit&) { return std::string("曲の削除"); },
                          [](const ReorderEdit&) { return std::string("song_idで並び替え"); },
                          [](const ManyUpdatesEdit& many) { return many.description; },
                          [](const AddSongsEdit& add) {
                              return "フォルダから追加（" + std::to_string(add.count) + "曲）";
                          },
                      },
                      change);
}

// Each pointer points into one of three places: entries, the edit's own held entries, or scratch,
// which receives the copies of updated entries. The view holds only while all three stay
// unchanged.
std::vector<const json::Value*> entries_after_switch(const json::Array& entries,
                                                     const SongEdit& edit, json::Value& scratch) {
    std::vector<const json::Value*> view = pointers_to(entries);
    std::visit(Overloaded{
                   [&](const UpdateEdit& update) {
                       scratch = updated_copy(entries[update.position], update, edit.in_effect);
                       view[update.position] = &scratch;
                   },
                   [&](const AddEdit& add) {
                       // In effect, the added entry stands at position and the switch drops it;
                       // otherwise the edit supplies it.
                       if (edit.in_effect) {
                           view.erase(view.begin() + offset(add.position));
                       } else {
                           view.insert(view.begin() + offset(add.position), &add.entry);
                       }
                   },
                   [&](const DeleteEdit& del) {
                       // In effect, the entry has been deleted and the switch puts del.entry back.
                       if (edit.in_effect) {
                           view.insert(view.begin() + offset(del.position), &del.entry);
                       } else {
                           view.erase(view.begin() + offset(del.position));
                       }
                   },
                   [&](const ReorderEdit& reorder) {
                       // order[i] is the position, before the re-order, of the entry that stands
                       // at i after it. Applying gathers from order[i] and undoing scatters back:
                       // with order {2,0,1}, applying gives old entries 2, 0, 1, and undoing sends
                       // the first back to 2.
                       std::vector<const json::Value*> moved(view.size());
                       for (std::size_t i = 0; i < reorder.order.size(); ++i) {
                           if (edit.in_effect) {
                               moved[reorder.order[i]] = view[i];
                           } else {
                               moved[i] = view[reorder.order[i]];
                           }
                       }
                       view.swap(moved);
                   },
                   [&](const ManyUpdatesEdit& many) {
                       // scratch holds a single value, so every copy goes into one array in it.
                       // The pointers are taken only after the move, so they point into scratch.
                       json::Array copies;
                       copies.reserve(many.updates.size());
                       for (const UpdateEdit& update : many.updates) {
                           copies.push_back(
                               updated_copy(entries[update.position], update, edit.in_effect));
                       }
                       scratch = json::Value(std::move(copies));
                       const json::Array& updated = scratch.as_array();
                       for (std::size_t i = 0; i < many.updates.size(); ++i) {
                           view[many.updates[i].position] = &updated[i];
                       }
                   },
                   [&](const AddSongsEdit& add) {
                       // In effect, the count entries from position are the ones the adding put
                       // there.
                       const auto at = view.begin() + offset(add.position);
                       if (edit.in_effect) {
                           view.erase(at, at + offset(add.count));
                       } else {
                           std::vector<const json::Value*> added;
                           for (const json::Value& entry : add.entries) {
                               added.push_back(&entry);
                           }
                           view.insert(at, added.begin(), added.end());
                       }
                   },
               },
               edit.change);
    return view;
}

void switch_edit(json::Array& entries, SongEdit& edit) {
    // Read once, because the flag flips only after the change is done.
    const bool in_effect = edit.in_effect;
    std::visit(
        Overloaded{
            [&](UpdateEdit& update) {
                prepare_update(entries, update, in_effect);
                switch_update(entries, update, in_effect);
            },
            [&](AddEdit& add) {
                if (in_effect) {
                    // The entry moves into the edit before the erase, so a later switch can insert
                    // it again.
                    add.entry = std::move(entries[add.position]);
                    entries.erase(entries.begin() + offset(add.position));
                } else {
                    entries.insert(entries.begin() + offset(add.position), std::move(add.entry));
                    // Resets the moved-from value, so the edit holds an empty value while its
                    // entry stands in entries.
                    add.entry = json::Value();
                }
            },
            [&](DeleteEdit& del) {
                if (in_effect) {
                    entries.insert(entries.begin() + offset(del.position), std::move(del.entry));
                    del.entry = json::Value();
                } else {
                    del.entry = std::move(entries[del.position]);
                    entries.erase(entries.begin() + offset(del.position));
                }
            },
            [&](ReorderEdit& reorder) {
                json::Array moved;  // on the heap: a re-order leaves no piece in the file's arena
                moved.resize(entries.size());
                for (std::size_t i = 0; i < reorder.order.size(); ++i) {
                    if (in_effect) {
                        moved[reorder.order[i]] = std::move(entries[i]);
                    } else {
                        moved[i] = std::move(entries[reorder.order[i]]);
                    }
                }
                entries.swap(moved);
            },
            [&](ManyUpdatesEdit& many) {
                // Every update takes its memory before any is switched, so a failure to take
                // memory comes before any entry has changed.
                for (UpdateEdit& update : many.updates) {
                    prepare_update(entries, update, in_effect);
                }
                for (UpdateEdit& update : many.updates) {
                    switch_update(entries, update, in_effect);
                }
            },
            [&](AddSongsEdit& add) {
                const auto at = entries.begin() + offset(add.position);
                if (in_effect) {
                    // assign replaces whatever add.entries held with the moved entries; the erase
                    // then drops the moved-from ones.
                    add.entries.assign(std::make_move_iterator(at),
                                       std::make_move_iterator(at + offset(add.count)));
                    entries.erase(at, at + offset(add.count));
                } else {
                    entries.insert(at, std::make_move_iterator(add.entries.begin()),
                                   std::make_move_iterator(add.entries.end()));
                    add.entries.clear();
                }
            },
        },
        edit.change);
    edit.in_effect = !in_effect;
}

// Gives the position of the single entry the edit touched, where it stands in entries in the
// edit's present state. Gives none when that entry is not in entries, or for a re-order or a batch
// of updates. For added songs it gives the first of them.
std::optional<std::size_t> touched_position(const SongEdit& edit) {
    return std::visit(
        Overloaded{
            [](const UpdateEdit& update) -> std::optional<std::size_t> { return update.position; },
            [&](const AddEdit& add) -> std::optional<std::size_t> {
                if (edit.in_effect) {
                    return add.position;
                }
                return std::nullopt;
            },
            [&](const DeleteEdit& del) -> std::optional<std::size_t> {
                if (!edit.in_effect) {
                    return del.position;
                }
                return std::nullopt;
            },
            [](const ReorderEdit&) -> std::optional<std::size_t> { return std::nullopt; },
            [](const ManyUpdatesEdit&) -> std::optional<std::size_t> { return std::nullopt; },
            [&](const AddSongsEdit& add) -> std::optional<std::size_t> {
                // count > 0 keeps position from naming an entry the adding never put there.
                if (edit.in_effect && add.count > 0) {
                    return add.position;
                }
                return std::nullopt;
            },
        },
        edit.change);
}

std::optional<SongEdit> update_edit(const json::Array& entries, std::size_t position,
                                    json::Object merged) {
    // at() throws std::out_of_range for a position past the entries.
    const json::Object& stored = entries.at(position).as_object();
    // merged must be the stored entry with some values changed and possibly members added at its
    // end. For example, stored {song_id, title} with merged {song_id, title2, artist} gives
    // changed [{1, title2}], appended [artist] and members_before 2.
    if (merged.size() < stored.size()) {
        throw std::logic_error("an update may not remove members");
    }
    UpdateEdit update;
    update.position = position;
    update.members_before = static_cast<std::uint32_t>(stored.size());
    for (std::uint32_t i = 0; i < stored.size(); ++i) {
        if (merged[i].name != stored[i].name) {
            throw std::logic_error("an update must keep the entry's members in place");
        }
        if (!(merged[i].value == stored[i].value)) {
            // Only members whose value differs are recorded, each with its new value.
            update.changed.push_back({i, std::move(merged[i].value)});
        }
    }
    for (std::size_t i = stored.size(); i < merged.size(); ++i) {
        update.appended.push_back(std::move(merged[i]));
    }
    if (update.changed.empty() && update.appended.empty()) {
        // A merge that changes nothing makes no edit.
        return std::nullopt;
    }
    // Not in effect yet: the entries hold the old values until switch_edit() applies the update.
    return SongEdit{std::move(update), false};
}

}  // namespace mde::editor
