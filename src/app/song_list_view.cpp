#include "app/song_list_view.hpp"

#include <charconv>
#include <utility>

#include "support/tk/text.hpp"

namespace mde {

SongListView::SongListView(tk::Interp& tk, std::string path)
    : tk_(tk), path_(std::move(path)), scroll_(path_ + "_scroll") {}

SongListView::~SongListView() {
    for (Tcl_Obj* id : ids_) {
        if (id != nullptr) {
            Tcl_DecrRefCount(id);
        }
    }
}

void SongListView::build(const std::string& parent) {
    // Items are drawn without the tree's indicator column: the list is flat.
    tk_.call({"ttk::style", "layout", "SongList.Treeview.Item",
              tk::List{"Treeitem.padding", "-sticky", "nswe", "-children",
                       tk::List{"Treeitem.text", "-side", "left", "-sticky", ""}}});
    tk_.call({"ttk::treeview", path_, "-style", "SongList.Treeview", "-show", "tree", "-selectmode",
              "browse", "-columns", "", "-yscrollcommand", tk::List{scroll_, "set"}});
    tk_.call(
        {"ttk::scrollbar", scroll_, "-orient", "vertical", "-command", tk::List{path_, "yview"}});
    tk_.call({"pack", scroll_, "-in", parent, "-side", "right", "-fill", "y"});
    tk_.call({"pack", path_, "-in", parent, "-side", "left", "-fill", "both", "-expand", "1"});
}

Tcl_Obj* SongListView::id_of(std::size_t position) {
    return ids_[position];
}

bool SongListView::shows(std::size_t position, std::string_view text) const {
    return position < ids_.size() && ids_[position] != nullptr && shown_[position] == text;
}

void SongListView::show(const std::vector<std::size_t>& positions,
                        const std::vector<NewText>& new_texts, std::size_t entry_count) {
    // Items are made when their entry is first listed, and go with it.
    if (ids_.size() > entry_count) {
        std::vector<tk::Word> gone;
        for (std::size_t i = entry_count; i < ids_.size(); ++i) {
            if (ids_[i] != nullptr) {
                gone.emplace_back(ids_[i]);
            }
        }
        if (!gone.empty()) {
            tk_.call({path_, "delete", tk::List(std::move(gone))});
        }
        for (std::size_t i = entry_count; i < ids_.size(); ++i) {
            if (ids_[i] != nullptr) {
                Tcl_DecrRefCount(ids_[i]);
            }
        }
    }
    ids_.resize(entry_count, nullptr);
    shown_.resize(entry_count);

    // The words that every call shares are made once: Tcl then finds the
    // command and the options from what it noted in them at the first call.
    const tk::Word tree(path_);
    const tk::Word insert("insert");
    const tk::Word item("item");
    const tk::Word root("");
    const tk::Word end("end");
    const tk::Word id_option("-id");
    const tk::Word text_option("-text");
    for (const NewText& change : new_texts) {
        Tcl_Obj*& id = ids_[change.position];
        if (id == nullptr) {
            id = tk::new_text(std::to_string(change.position));
            Tcl_IncrRefCount(id);
            tk_.call({tree, insert, root, end, id_option, tk::Word(id), text_option, change.text});
        } else {
            tk_.call({tree, item, tk::Word(id), text_option, change.text});
        }
        shown_[change.position] = change.text;
    }

    clear_selection();
    std::vector<Tcl_Obj*> attached;
    attached.reserve(positions.size());
    for (std::size_t position : positions) {
        attached.push_back(id_of(position));
    }
    tk::Word children(Tcl_NewListObj(static_cast<int>(attached.size()), attached.data()));
    tk_.call({path_, "children", "", children});
    tk_.call({path_, "yview", "moveto", "0"});
}

void SongListView::select(std::size_t position) {
    const tk::Word id(id_of(position));
    tk_.call({path_, "selection", "set", tk::List{id}});
    tk_.call({path_, "focus", id});
    tk_.call({path_, "see", id});
}

void SongListView::clear_selection() {
    tk_.call({path_, "selection", "set", tk::List{}});
}

std::optional<std::size_t> SongListView::selected() const {
    const std::vector<std::string> ids = tk::split_list(tk_.call({path_, "selection"}));
    if (ids.empty()) {
        return std::nullopt;
    }
    std::size_t position = 0;
    const std::string& id = ids.front();
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), position);
    if (error != std::errc() || end != id.data() + id.size() || position >= ids_.size() ||
        ids_[position] == nullptr) {
        return std::nullopt;
    }
    return position;
}

}  // namespace mde
