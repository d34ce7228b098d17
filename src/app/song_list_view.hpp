// The song list's widget: a one-column tree without headings that keeps one
// item per entry of the database, named by the entry's position. A rebuild
// only renames the items whose row text changed and attaches the listed ones
// in row order, so a keystroke in the search field costs Tk one re-attach
// instead of a refill of every row.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/tk/interp.hpp"

namespace mde {

class SongListView {
  public:
    SongListView(tk::Interp& tk, std::string path);
    ~SongListView();
    SongListView(const SongListView&) = delete;
    SongListView& operator=(const SongListView&) = delete;

    // Builds the tree and its vertical scroll bar into `parent`, filling it.
    void build(const std::string& parent);
    const std::string& path() const noexcept { return path_; }

    struct NewText {
        std::size_t position;
        std::string text;
    };

    // Whether the item of `position` exists and shows `text`.
    bool shows(std::size_t position, std::string_view text) const;

    // Shows one row per element of `positions`, in order, after giving the
    // items in `new_texts` their new texts (making those not yet made);
    // entries at `entry_count` and beyond have no item. The selection is
    // cleared and the first row scrolled to the top.
    void show(const std::vector<std::size_t>& positions, const std::vector<NewText>& new_texts,
              std::size_t entry_count);

    // Selects the item of `position` alone, gives it the keyboard focus and
    // scrolls it into view.
    void select(std::size_t position);
    void clear_selection();
    // The position of the selected entry, if a row is selected.
    std::optional<std::size_t> selected() const;

  private:
    Tcl_Obj* id_of(std::size_t position);

    tk::Interp& tk_;
    std::string path_;
    std::string scroll_;
    std::vector<Tcl_Obj*> ids_;       // one per item, held
    std::vector<std::string> shown_;  // the text each item shows
};

}  // namespace mde
