// The document's changes of many songs at once.
#include "editor/bulk_edits.hpp"
#include "editor/document.hpp"

namespace mde::editor {

std::optional<PlannedEdit> Document::plan_fill_missing_keys() const {
    // Nothing comes back when no entry lacks a known key, and the tool then plans no change.
    std::optional<SongEdit> fill = fill_missing_keys_edit(entries_);
    if (!fill) {
        return std::nullopt;
    }
    return plan(std::move(*fill));
}

std::optional<PlannedEdit> Document::plan_bulk_change(std::span<const std::size_t> positions,
                                                      std::string_view key,
                                                      const std::string& text) const {
    // bulk_change_value reads the text as the form would for that key and may throw FormRefused
    // before any edit is built.
    std::optional<SongEdit> change =
        set_value_edit(entries_, positions, key, bulk_change_value(key, text));
    if (!change) {
        return std::nullopt;
    }
    return plan(std::move(*change));
}

}  // namespace mde::editor
