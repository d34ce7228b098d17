// The song list's widget: a tree of two columns, the row's text (id and
// title) and the artist, under headings whose divider the user can drag. It
// holds items only for the rows in view. The rows themselves are a list of positions in
// the database that the view reads and never copies; its scroll bar is driven
// from the whole list, and its selection is a row of the whole list, so
// neither depends on how many items the tree holds. Scrolling, resizing and
// every rebuild refill the tree with the rows then in view, a screenful, so
// nothing the list does costs more with a longer database. A refill writes to
// Tk only what differs from what the tree shows: the tree redraws itself whole
// at any change, and that redraw is most of what a search keystroke costs.
//
// Items are named by the position of the entry they show, as rows name them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/tk/interp.hpp"
#include "support/tk/tooltip.hpp"

namespace mde {

class SongListView {
  public:
    // Appends the row text of the entry at `position` to `out`.
    using RowText = std::function<void(std::string& out, std::size_t position)>;

    // `rows` is the list: element r is the position of the entry that row r
    // shows. It must outlive the view; after every change to it, show().
    // `artist_text` appends the text of the artist column.
    SongListView(tk::Interp& tk, std::string path, const std::vector<std::size_t>& rows,
                 RowText row_text, RowText artist_text);
    SongListView(const SongListView&) = delete;
    SongListView& operator=(const SongListView&) = delete;

    // Builds the tree and its vertical scroll bar into `parent`, filling it.
    // `on_select` runs when the user moves the selection (a click, the arrow
    // keys, Home, End, PageUp, PageDown), after the view has moved it.
    void build(const std::string& parent, std::function<void()> on_select);
    const std::string& path() const noexcept { return path_; }
    const std::string& scroll_bar() const noexcept { return scroll_; }

    // Shows the rows as they now stand, the first at the top, `row` selected
    // and scrolled into view, or none. Does not run on_select.
    void show(std::optional<std::size_t> row);

    // Selects `row` alone and scrolls it into view. Does not run on_select.
    void select_row(std::size_t row);
    void clear_selection();
    std::optional<std::size_t> selected_row() const noexcept { return selected_; }
    // The position of the selected row's entry, if a row is selected.
    std::optional<std::size_t> selected() const;

    // Reading the list as it is shown.
    std::size_t row_count() const noexcept { return rows_.size(); }
    std::string row_text(std::size_t row) const;
    std::string artist_text(std::size_t row) const;

    // The width of the artist column, which the user sets by dragging the
    // divider between the headings; the first column (id and title) takes
    // the rest of the list's width.
    int artist_column_width() const;
    void set_artist_column_width(int width);
    // The row at the top of the view, and how many rows fit wholly in it.
    std::size_t top_row() const noexcept { return top_; }
    std::size_t page_rows() const noexcept { return page_; }

    // Scrolls so that `row` stands at the top, as far as the list reaches.
    void scroll_to(std::size_t row);

    // From now on, a row whose text its column cuts shows its whole text in
    // a tooltip while the pointer rests on it. Hidden whenever the rows move.
    void attach_row_tooltip();
    const tk::TooltipHelper* row_tooltip() const noexcept { return row_tooltip_.get(); }

  private:
    enum class Move { up, down, home, end, page_up, page_down };
    // An item of the tree: the position of the entry it shows, and its texts.
    struct ShownRow {
        std::size_t position = 0;
        std::string text;
        std::string artist;
        bool operator==(const ShownRow&) const = default;
    };

    // Registers fn as a command of the view, living as long as the view.
    std::string command(std::function<void(const std::vector<std::string>&)> fn, int min_args,
                        int max_args);
    void bind_keys_and_wheel();

    std::size_t last_top() const noexcept;
    void scroll_by(long long rows);
    void keep_in_view(std::size_t row);
    // Makes the tree hold the rows from top_, as many as fit and one more
    // cut by the bottom edge, and mirrors the selection and the scroll bar.
    void refill();
    // Makes the tree's items show `wanted`, top to bottom: an item that
    // shows its row's entry in its place already is kept, its texts written
    // only where they differ; the others are deleted and inserted.
    void show_items(std::vector<ShownRow> wanted);
    void mirror_selection();
    // The row of the item named `id`, if the tree holds it.
    std::optional<std::size_t> row_of_item(const std::string& id) const;
    void update_scroll_bar();
    // Measures how many rows fit; returns whether that changed.
    bool measure();

    void on_tree_select();
    void on_key(Move move);
    void on_wheel(long long delta);
    void on_scroll_bar(const std::vector<std::string>& args);
    void on_tree_scrolled(const std::string& first);
    void on_resize();
    // The row's cell under the point (x, y) of the tree, when its text is cut.
    std::optional<tk::TipSpot> cut_row_at(int x, int y);

    tk::Interp& tk_;
    std::string path_;
    std::string scroll_;
    const std::vector<std::size_t>& rows_;
    RowText row_text_;
    RowText artist_text_;
    std::function<void()> on_select_;
    std::vector<tk::Command> commands_;
    bool aqua_ = false;

    std::size_t top_ = 0;
    // Until the tree is on the screen and can be measured, a guess.
    std::size_t page_ = 40;
    int row_height_ = 0;
    int inset_ = 0;
    std::optional<std::size_t> selected_;
    // Where the keys move from when no row is selected: the row selected last.
    std::size_t anchor_ = 0;

    // The items Tk holds, top to bottom, the first showing row made_top_:
    // the positions they name and the texts they show. Recorded only once Tk
    // has made them all; emptied while Tk is being written to, so that after
    // a failure the next refill starts again from what Tk says it holds.
    std::size_t made_top_ = 0;
    std::vector<ShownRow> made_;
    // What the scroll bar was last told, to tell it only a change.
    std::string scroll_bar_set_;

    std::unique_ptr<tk::TooltipHelper> row_tooltip_;
};

}  // namespace mde
