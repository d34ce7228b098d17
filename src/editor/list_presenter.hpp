// The song list without its window: the search text and the sort choice the
// rows were last made for, the order kept between rebuilds, the rows shown,
// and which row a rebuild selects. The window maps the sort selector's items
// to choices and back, and draws the rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/song_list.hpp"
#include "editor/sort_choice.hpp"
#include "editor/text_history.hpp"
#include "json/value.hpp"

namespace mde::editor {

// The sort selector's items, in the order it offers them.
inline constexpr std::array<std::string_view, 6> SORT_ITEMS = {
    "song_id_昇順", "song_id_降順", "title_昇順", "title_降順", "artist_昇順", "artist_降順"};
// What the selector shows until an item is picked: the ascending id order.
inline constexpr std::string_view SORT_AT_START = "song_id_asc";

// The choice of the selector's item at `index`; past the items (the text at
// start is none of them), the ascending id order.
SortChoice sort_choice_at(std::size_t index) noexcept;

class ListPresenter {
  public:
    const std::string& search() const noexcept { return search_; }
    SortChoice sort() const noexcept { return sort_; }
    // The selector's text for the choice in force: the item last picked, or
    // the text at start.
    std::string_view sort_text() const noexcept;

    // A new search text or sort pick, which the next rows follow.
    void set_search(std::string text) { search_ = std::move(text); }
    void pick_sort(std::size_t item);

    // The rows for `entries` as they stand, named `revision`, from the order
    // kept between rebuilds. Throws as list_positions() does.
    std::vector<std::size_t> rows_now(const json::Array& entries, std::uint64_t revision);
    // The rows for entries as a change would leave them (`view[i]` standing
    // at position i). Throws as list_positions() does.
    std::vector<std::size_t> rows_after(std::span<const json::Value* const> view) const;
    // rows_after(), or no rows with the reason in `failure`: a change goes on
    // without a list rather than name positions that have moved.
    std::vector<std::size_t> rows_after_or_none(std::span<const json::Value* const> view,
                                                std::string& failure) const;
    // The order kept for a database just read, whose entries are now named
    // `revision`.
    void keep_order(ListedOrder order, std::uint64_t revision);

    // The rows on the screen, as positions in the entries.
    const std::vector<std::size_t>& rows() const noexcept { return rows_; }
    void show(std::vector<std::size_t> rows) { rows_ = std::move(rows); }
    // The row that shows the entry at `position`, if one does.
    std::optional<std::size_t> row_of(std::size_t position) const noexcept;

    // The search field's own history of typing.
    TextHistory& search_history() noexcept { return search_history_; }

  private:
    std::string search_;
    SortChoice sort_;
    std::optional<std::size_t> sort_item_;
    ListedOrder order_;
    std::vector<std::size_t> rows_;
    TextHistory search_history_;
};

// The row a rebuild selects in `rows`: the one showing `position`, else the
// first (no row when there is none).
std::optional<std::size_t> row_to_select(const std::vector<std::size_t>& rows,
                                         std::optional<std::size_t> position) noexcept;

}  // namespace mde::editor
