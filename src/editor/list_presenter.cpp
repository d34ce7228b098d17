/*
 * Maps the sort menu's items to sort choices and gives the list's rows. rows_now goes through the
 * kept ListedOrder with the entries' revision, while rows_after and rows_after_or_none compute the
 * positions afresh for a view under the current search and sort. row_of and row_to_select find a
 * position among rows.
 */
#include "editor/list_presenter.hpp"

#include <algorithm>
#include <exception>

namespace mde::editor {

SortChoice sort_choice_at(std::size_t index) noexcept {
    if (index >= SORT_ITEMS.size()) {
        // An index past the menu items gives the default choice.
        return {};
    }
    constexpr SortField fields[] = {SortField::SongId, SortField::Title, SortField::Artist};
    // The items come two per field, in the order song id, title, artist: index 3 gives Title with
    // the flag set, and index 4 gives Artist without it.
    return {fields[index / 2], index % 2 == 1};
}

std::string_view ListPresenter::sort_text() const noexcept {
    return sort_item_ ? SORT_ITEMS[*sort_item_] : SORT_AT_START;
}

void ListPresenter::pick_sort(std::size_t item) {
    // An out-of-range item clears the shown item, so sort_text falls back to SORT_AT_START, and
    // sort_ becomes the default choice.
    sort_item_ = item < SORT_ITEMS.size() ? std::optional(item) : std::nullopt;
    sort_ = sort_choice_at(item);
}

std::vector<std::size_t> ListPresenter::rows_now(const json::Array& entries,
                                                 std::uint64_t revision) {
    return order_.positions(entries, revision, search_, sort_);
}

std::vector<std::size_t> ListPresenter::rows_after(std::span<const json::Value* const> view) const {
    return list_positions(view, search_, sort_);
}

std::vector<std::size_t> ListPresenter::rows_after_or_none(std::span<const json::Value* const> view,
                                                           std::string& failure) const {
    try {
        return rows_after(view);
    } catch (const std::exception& e) {
        // Any exception becomes its message in failure plus an empty row list, so the caller gets
        // no rows instead of the exception.
        failure = e.what();
        return {};
    }
}

void ListPresenter::keep_order(ListedOrder order, std::uint64_t revision) {
    order.renumber(revision);
    order_ = std::move(order);
}

std::optional<std::size_t> ListPresenter::row_of(std::size_t position) const noexcept {
    // A linear search that finds the first row showing the position.
    const auto row = std::find(rows_.begin(), rows_.end(), position);
    if (row == rows_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row - rows_.begin());
}

std::optional<std::size_t> row_to_select(const std::vector<std::size_t>& rows,
                                         std::optional<std::size_t> position) noexcept {
    if (rows.empty()) {
        return std::nullopt;
    }
    if (position) {
        const auto row = std::find(rows.begin(), rows.end(), *position);
        if (row != rows.end()) {
            return static_cast<std::size_t>(row - rows.begin());
        }
    }
    // With no position, or one not among the rows, the first row is selected.
    return 0;
}

}  // namespace mde::editor
