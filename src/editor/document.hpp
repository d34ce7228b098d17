// The songs being edited: the database's path, its data_ver and its entries,
// held here and nowhere else, with the history of changes that undo and redo
// walk. Every change is planned first, which is where it can fail or be
// refused, and committed after, which only moves what the plan prepared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form_fields.hpp"
#include "editor/song_edit.hpp"
#include "json/value.hpp"

namespace mde::editor {

// What committing a plan does: makes a new change, takes the latest change
// back, or makes the latest one taken back again.
enum class PlanKind { change, undo, redo };

// A plan committed after the songs changed since it was made: it would move
// entries that no longer stand where it found them. A plan belongs to the
// document that made it.
class StalePlan : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A planned change, not yet made: what the window needs to show the entries
// as they will stand before it commits. It is made for the document's
// revision and holds only while that stands.
class PlannedEdit {
  public:
    PlanKind kind() const noexcept { return parts_->kind; }
    // The revision of the document the plan was made for.
    std::uint64_t revision() const noexcept { return parts_->revision; }
    // How the entries will stand: one pointer per entry, valid until the
    // document changes or this plan goes.
    const std::vector<const json::Value*>& entries_after() const noexcept { return parts_->after; }
    // Whether committing it would leave every entry where it stands (a
    // re-order of entries already in order): then it is no change at all.
    bool moves_nothing() const noexcept;

  private:
    friend class Document;
    // Held in one place, as the pointers may name the entry of the edit or
    // the scratch entry.
    struct Parts {
        PlanKind kind = PlanKind::change;
        std::uint64_t revision = 0;
        std::optional<SongEdit> edit;  // a change's own; an undo or a redo switches a record
        json::Value scratch;           // an entry that stands nowhere yet
        std::vector<const json::Value*> after;
    };
    explicit PlannedEdit(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
    std::unique_ptr<Parts> parts_;
};

// What a committed change, an undo or a redo did.
struct EditResult {
    // The entry to select and show, when it still stands.
    std::optional<std::size_t> position;
    // "1曲を更新" and the like.
    std::string description;
};

class Document {
  public:
    Document();

    const std::optional<std::string>& path() const noexcept { return path_; }
    const json::Value& data_ver() const noexcept { return data_ver_; }
    const json::Array& entries() const noexcept { return entries_; }
    // Names the entries as they stand: it changes at every change to them
    // (a file taken, a commit, an undo, a redo) and at nothing else.
    std::uint64_t revision() const noexcept { return revision_; }

    // Takes everything from a file just read: its path, data_ver and
    // entries. Forgets the history; nothing is unsaved.
    void replace(std::string path, json::Value data_ver, json::Array entries);
    // The path the next save writes to, chosen before the first save.
    void set_path(std::string path) { path_ = std::move(path); }
    // The entries as they stand were written to the path.
    void mark_saved() noexcept { saved_state_ = state(); }
    // Whether the entries differ from the file as last read or written.
    bool unsaved() const noexcept { return state() != saved_state_; }

    // A form save: the form's texts update the entry at `target`, or, without
    // one, are added at the end. Throws FormRefused with the user's message
    // ("{key} は整数で入力してください", the required fields, "song_id {id}
    // は既に存在します。"), or another exception when a stored entry cannot
    // be read (a song_id that is no whole number). Nothing when the form
    // holds exactly what the entry holds already.
    // An add with `like`, the song a duplicate was made from, adds the form's
    // fields over a copy of it (duplicate_entry()).
    std::optional<PlannedEdit> plan_form_save(
        const std::array<std::string, FORM_FIELD_COUNT>& texts, std::optional<std::size_t> target,
        const json::Object* like = nullptr) const;
    PlannedEdit plan_delete(std::size_t position) const;
    // Songs added at the end, as one change. Throws std::invalid_argument
    // when there are none.
    PlannedEdit plan_add_songs(std::vector<json::Value> songs) const;
    // The entries in song id order, stably. Throws when an id is no whole number.
    PlannedEdit plan_sort_by_id() const;
    // Tools for many songs at once (document_tools.cpp). Every entry lacking
    // known keys gets them with their fixed values; nothing when none lacks one.
    std::optional<PlannedEdit> plan_fill_missing_keys() const;
    // `key` set to the value `text` gives it, checked as the form checks that
    // field (throws FormRefused), on the entries at `positions`; nothing when
    // every one holds that value already.
    std::optional<PlannedEdit> plan_bulk_change(std::span<const std::size_t> positions,
                                                std::string_view key,
                                                const std::string& text) const;

    // Makes the planned change: a new change is recorded for undo and forgets
    // what was undone; an undo or a redo moves its record to the other
    // history. Throws StalePlan, changing nothing, when the document is no
    // longer at the plan's revision. A failure (of memory) leaves the entries,
    // the history and the unsaved state as they were.
    EditResult commit(PlannedEdit planned);

    bool can_undo() const noexcept { return !undo_.empty(); }
    bool can_redo() const noexcept { return !redo_.empty(); }
    // The name of the change an undo or a redo would switch ("曲の更新");
    // call only when can_undo() / can_redo().
    std::string undo_name() const { return undo_.back().edit.name(); }
    std::string redo_name() const { return redo_.back().edit.name(); }
    // The latest change taken back, or the latest taken back made again.
    // Throws std::logic_error when there is none (!can_undo(), !can_redo()).
    PlannedEdit plan_undo() const;
    PlannedEdit plan_redo() const;

  private:
    struct Recorded {
        SongEdit edit;
        std::uint64_t number;
    };

    PlannedEdit plan(SongEdit edit) const;
    PlannedEdit plan_switch(PlanKind kind, const std::vector<Recorded>& history) const;
    // Throws StalePlan unless `planned` can be committed to the entries as they stand.
    void check_current(const PlannedEdit& planned) const;
    EditResult commit_change(SongEdit& edit);
    // Undoes or redoes the last record of `from` and moves it to `to`.
    EditResult switch_last(std::vector<Recorded>& from, std::vector<Recorded>& to);
    // Names the entries as they stand: every change gets a number of its own.
    std::uint64_t state() const noexcept { return undo_.empty() ? 0 : undo_.back().number; }

    std::optional<std::string> path_;
    json::Value data_ver_;
    json::Array entries_;
    std::vector<Recorded> undo_;
    std::vector<Recorded> redo_;
    std::uint64_t next_number_ = 1;
    std::uint64_t revision_ = 0;
    std::uint64_t saved_state_ = 0;
};

}  // namespace mde::editor
