/*
 * Carries out the document's two-step editing: each plan method builds a PlannedEdit that holds
 * the edit, the revision it was made for and pointers showing how the entries will stand, without
 * touching the document. commit() then checks the plan against the current revision and history
 * and applies it. A change is switched into the entries and recorded for undo under a fresh
 * number, and the redo history is dropped. An undo or a redo switches the last record of one
 * history and moves it to the other.
 */
#include "editor/document.hpp"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "editor/duplicate_song.hpp"
#include "editor/form_entry.hpp"
#include "editor/song_list.hpp"
#include "editor/whole_number_reading.hpp"

namespace mde::editor {

namespace {
// The version of a database that no file has given yet.
constexpr int kInitialDataVer = 32;
}  // namespace

// Both histories start empty, so state() is 0 and equals saved_state_: a new document counts as
// saved.
Document::Document() : data_ver_(kInitialDataVer) {}

void Document::replace(std::string path, json::Value data_ver, json::Array entries) {
    path_ = std::move(path);
    data_ver_ = std::move(data_ver);
    entries_ = std::move(entries);
    // Bumping the revision makes every plan made before this file was taken stale.
    ++revision_;
    undo_.clear();
    redo_.clear();
    saved_state_ = state();
}

PlannedEdit Document::plan(SongEdit edit) const {
    auto parts = std::make_unique<PlannedEdit::Parts>();
    parts->kind = PlanKind::change;
    parts->revision = revision_;
    parts->edit = std::move(edit);
    // The pointers may name the edit's own entry or scratch, both kept in Parts on the heap, so
    // they stay valid when the PlannedEdit is moved.
    parts->after = entries_after_switch(entries_, *parts->edit, parts->scratch);
    return PlannedEdit(std::move(parts));
}

PlannedEdit Document::plan_switch(PlanKind kind, const std::vector<Recorded>& history) const {
    if (history.empty()) {
        throw std::logic_error(kind == PlanKind::undo ? "nothing to undo" : "nothing to redo");
    }
    auto parts = std::make_unique<PlannedEdit::Parts>();
    parts->kind = kind;
    parts->revision = revision_;
    // An undo or a redo plan previews the switch of the history's last record but keeps no edit of
    // its own; commit switches that record itself.
    parts->after = entries_after_switch(entries_, history.back().edit, parts->scratch);
    return PlannedEdit(std::move(parts));
}

std::optional<PlannedEdit> Document::plan_form_save(
    const std::array<std::string, FORM_FIELD_COUNT>& texts, std::optional<std::size_t> target,
    const json::Object* like) const {
    // A field that still shows the notice of a held-back value keeps the
    // stored value.
    json::Object form_entry =
        collect_form(texts, target ? &entries_.at(*target).as_object() : like);
    check_required_fields(form_entry);

    const WholeNumber id = whole_number_from_value(form_entry.at("song_id"));
    // On an update only a first holder that is the target passes: editing entry 4 with holders {4}
    // is allowed, while holders {2, 4} refuse it.
    const std::vector<std::size_t> holders = positions_with_id(entries_, id);
    if (!holders.empty() && (!target || holders.front() != *target)) {
        throw FormRefused("song_id " + id.text() + " は既に存在します。");
    }
    if (target) {
        // update_edit gives nothing when the merged entry equals the stored one, so an unchanged
        // form plans no change.
        std::optional<SongEdit> update = update_edit(
            entries_, *target, merge_into_stored(entries_.at(*target).as_object(), form_entry));
        if (!update) {
            return std::nullopt;
        }
        return plan(std::move(*update));
    }
    json::Object added =
        like != nullptr ? duplicate_entry(*like, form_entry) : merge_with_defaults(form_entry);
    // A new song is placed at entries_.size(), after the last entry.
    return plan(SongEdit{AddEdit{entries_.size(), json::Value(std::move(added))}, false});
}

PlannedEdit Document::plan_delete(std::size_t position) const {
    (void)entries_.at(position);  // a position that names no entry is refused here
    return plan(SongEdit{DeleteEdit{position, json::Value()}, false});
}

PlannedEdit Document::plan_add_songs(std::vector<json::Value> songs) const {
    if (songs.empty()) {
        throw std::invalid_argument("no songs to add");
    }
    // The count is taken before songs is moved into the edit.
    const std::size_t count = songs.size();
    return plan(SongEdit{AddSongsEdit{entries_.size(), std::move(songs), count}, false});
}

PlannedEdit Document::plan_sort_by_id() const {
    const std::vector<std::size_t> order = order_by_song_id(entries_);
    ReorderEdit reorder;
    reorder.order.assign(order.begin(), order.end());
    return plan(SongEdit{std::move(reorder), false});
}

bool PlannedEdit::moves_nothing() const noexcept {
    // Undo and redo plans carry no edit, so they never count as moving nothing.
    if (!parts_->edit) {
        return false;
    }
    const auto* reorder = std::get_if<ReorderEdit>(&parts_->edit->change);
    if (reorder == nullptr) {
        return false;
    }
    // The order is the identity, 0, 1, 2 and so on, exactly when the entries already stand sorted.
    for (std::size_t i = 0; i < reorder->order.size(); ++i) {
        if (reorder->order[i] != i) {
            return false;
        }
    }
    return true;
}

void Document::check_current(const PlannedEdit& planned) const {
    // A plan whose parts were moved out has none left to commit.
    if (!planned.parts_) {
        throw StalePlan("a plan that was committed already");
    }
    if (planned.revision() != revision_) {
        throw StalePlan("the songs changed after the change was planned (revision " +
                        std::to_string(planned.revision()) + ", now " + std::to_string(revision_) +
                        ")");
    }
    const bool has_its_edit = planned.parts_->edit.has_value();
    // A change plan must carry its edit, while undo and redo plans carry none and need their
    // history still non-empty, because commit switches its last record.
    const bool fits = (planned.kind() == PlanKind::change && has_its_edit) ||
                      (planned.kind() == PlanKind::undo && !has_its_edit && can_undo()) ||
                      (planned.kind() == PlanKind::redo && !has_its_edit && can_redo());
    if (!fits) {
        throw StalePlan("a plan that does not fit the document's history");
    }
}

EditResult Document::commit(PlannedEdit planned) {
    check_current(planned);
    switch (planned.kind()) {
        case PlanKind::undo:
            return switch_last(undo_, redo_);
        case PlanKind::redo:
            return switch_last(redo_, undo_);
        case PlanKind::change:
            break;
    }
    return commit_change(*planned.parts_->edit);
}

// Whatever can fail comes first: the description, the room for the record,
// then the switch, which takes its memory before it moves anything. What
// follows cannot fail.
EditResult Document::commit_change(SongEdit& edit) {
    EditResult result{std::nullopt, edit.description()};
    undo_.reserve(undo_.size() + 1);
    switch_edit(entries_, edit);
    ++revision_;
    result.position = touched_position(edit);
    // Redo is dropped only after the switch has succeeded, so a failed switch leaves what was
    // undone still redoable.
    redo_.clear();
    // Numbers are never reused: saved at state 3, an undo gives 2 and a new change gives 4, not 3,
    // so the document still reads as unsaved.
    undo_.push_back({std::move(edit), next_number_++});
    return result;
}

PlannedEdit Document::plan_undo() const {
    return plan_switch(PlanKind::undo, undo_);
}

PlannedEdit Document::plan_redo() const {
    return plan_switch(PlanKind::redo, redo_);
}

// An undone change is a redo's record, and the other way round: the record
// switches the entries over and moves to the other history.
EditResult Document::switch_last(std::vector<Recorded>& from, std::vector<Recorded>& to) {
    Recorded& recorded = from.back();
    EditResult result{std::nullopt, recorded.edit.description()};
    to.reserve(to.size() + 1);
    switch_edit(entries_, recorded.edit);
    ++revision_;
    result.position = touched_position(recorded.edit);
    // Room was reserved above, so this move cannot throw; pop_back then drops the moved-from
    // record.
    to.push_back(std::move(recorded));
    from.pop_back();
    return result;
}

// Moving a record must not fail once its room is taken.
static_assert(std::is_nothrow_move_constructible_v<SongEdit>);

}  // namespace mde::editor
