#include "app/song_list_view.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "support/tk/text.hpp"

namespace mde {

namespace {

// The bindings of the tree's class that this view replaces: it moves the
// selection and scrolls over the whole list, where the class would only know
// the items the tree holds.
constexpr const char* kOwnEvents[] = {"<Up>",  "<Down>",       "<Prior>",    "<Next>",    "<Home>",
                                      "<End>", "<MouseWheel>", "<Button-4>", "<Button-5>"};
// The class that holds the rest of the tree's bindings, copied from Treeview.
constexpr const char* kBindingClass = "SongListTree";

// Rows the mouse wheel moves per notch, as Tk's own scrollable widgets do.
constexpr long long kWheelRows = 5;

long long to_number(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("not a whole number: " + text);
    }
    return value;
}

// Tcl's integer division, which rounds toward minus infinity.
long long floor_div(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

SongListView::SongListView(tk::Interp& tk, std::string path, const std::vector<std::size_t>& rows,
                           RowText row_text, RowText artist_text)
    : tk_(tk),
      path_(std::move(path)),
      scroll_(path_ + "_scroll"),
      rows_(rows),
      row_text_(std::move(row_text)),
      artist_text_(std::move(artist_text)) {}

std::string SongListView::command(std::function<void(const std::vector<std::string>&)> fn,
                                  int min_args, int max_args) {
    commands_.push_back(tk_.command(
        [fn = std::move(fn)](const std::vector<std::string>& args) {
            fn(args);
            return std::string();
        },
        min_args, max_args));
    return commands_.back().name();
}

void SongListView::build(const std::string& parent, std::function<void()> on_select) {
    on_select_ = std::move(on_select);
    aqua_ = tk_.call({"tk", "windowingsystem"}) == "aqua";
    // Items are drawn without the tree's indicator column: the list is flat.
    tk_.call({"ttk::style", "layout", "SongList.Treeview.Item",
              tk::List{"Treeitem.padding", "-sticky", "nswe", "-children",
                       tk::List{"Treeitem.text", "-side", "left", "-sticky", ""}}});
    const std::string tree_scrolled =
        command([this](const std::vector<std::string>& args) { on_tree_scrolled(args[0]); }, 2, 2);
    tk_.call({"ttk::treeview", path_, "-style", "SongList.Treeview", "-show",
              tk::List{"tree", "headings"}, "-selectmode", "browse", "-columns", tk::List{"artist"},
              "-yscrollcommand", tk::List{tree_scrolled}});
    tk_.call({path_, "heading", "#0", "-text", "曲", "-anchor", "w"});
    tk_.call({path_, "heading", "artist", "-text", "アーティスト", "-anchor", "w"});
    // The artist column keeps its width (10 widths of "0" at first, then
    // where the user drags the divider); the id and title take the rest.
    const std::string em = tk_.call({"font", "measure", "TkDefaultFont", "0"});
    tk_.call(
        {path_, "column", "#0", "-width", std::to_string(14 * std::stoi(em)), "-stretch", "1"});
    tk_.call(
        {path_, "column", "artist", "-width", std::to_string(10 * std::stoi(em)), "-stretch", "0"});
    const std::string scroll_bar_moved =
        command([this](const std::vector<std::string>& args) { on_scroll_bar(args); }, 2, 3);
    tk_.call(
        {"ttk::scrollbar", scroll_, "-orient", "vertical", "-command", tk::List{scroll_bar_moved}});
    tk_.call({"pack", scroll_, "-in", parent, "-side", "right", "-fill", "y"});
    tk_.call({"pack", path_, "-in", parent, "-side", "left", "-fill", "both", "-expand", "1"});
    bind_keys_and_wheel();
    tk_.call({"bind", path_, "<<TreeviewSelect>>",
              tk::List{command([this](const auto&) { on_tree_select(); }, 0, 0)}});
    tk_.call({"bind", path_, "<Configure>",
              tk::List{command([this](const auto&) { on_resize(); }, 0, 0)}});
    update_scroll_bar();
}

void SongListView::bind_keys_and_wheel() {
    // The tree keeps its class's clicks and the rest, from a copy of the
    // class without the events bound below (a widget's own binding cannot
    // stop its class's without a script).
    if (tk_.call({"bind", kBindingClass}).empty()) {
        tk_.call({"ttk::copyBindings", "Treeview", kBindingClass});
        for (const char* event : kOwnEvents) {
            tk_.call({"bind", kBindingClass, event, ""});
        }
    }
    std::vector<std::string> tags = tk::split_list(tk_.call({"bindtags", path_}));
    std::replace(tags.begin(), tags.end(), std::string("Treeview"), std::string(kBindingClass));
    tk_.call({"bindtags", path_, tk::List(tags)});

    const std::string key = command(
        [this](const std::vector<std::string>& args) {
            static const std::pair<const char*, Move> moves[] = {
                {"up", Move::up},   {"down", Move::down},     {"home", Move::home},
                {"end", Move::end}, {"prior", Move::page_up}, {"next", Move::page_down}};
            for (const auto& [name, move] : moves) {
                if (args[0] == name) {
                    on_key(move);
                }
            }
        },
        1, 1);
    const std::pair<const char*, const char*> keys[] = {{"<Up>", "up"},       {"<Down>", "down"},
                                                        {"<Home>", "home"},   {"<End>", "end"},
                                                        {"<Prior>", "prior"}, {"<Next>", "next"}};
    for (const auto& [event, name] : keys) {
        tk_.call({"bind", path_, event, tk::List{key, name}});
    }
    const std::string wheel = command(
        [this](const std::vector<std::string>& args) { on_wheel(to_number(args[0])); }, 1, 1);
    tk_.call({"bind", path_, "<MouseWheel>", tk::List{wheel, "%D"}});
    const std::string scroll = command(
        [this](const std::vector<std::string>& args) { scroll_by(to_number(args[0])); }, 1, 1);
    tk_.call({"bind", path_, "<Button-4>", tk::List{scroll, std::to_string(-kWheelRows)}});
    tk_.call({"bind", path_, "<Button-5>", tk::List{scroll, std::to_string(kWheelRows)}});
}

void SongListView::show(std::optional<std::size_t> row) {
    // One refill, straight to the selection: the tree redraws whole at any
    // change of it, even one undone before it draws.
    if (row && *row >= rows_.size()) {
        row.reset();
    }
    selected_ = row;
    anchor_ = row.value_or(0);
    top_ = 0;
    if (row) {
        keep_in_view(*row);
    }
    refill();
    // The first refill measures how many rows fit, which the guess before
    // may have put the row out of.
    if (row && (*row < top_ || *row >= top_ + page_)) {
        keep_in_view(*row);
        refill();
    }
}

void SongListView::select_row(std::size_t row) {
    if (row >= rows_.size()) {
        return;
    }
    selected_ = row;
    anchor_ = row;
    const std::size_t top_before = top_;
    keep_in_view(row);
    if (top_ != top_before || made_top_ != top_) {
        refill();
    } else {
        mirror_selection();
    }
}

void SongListView::clear_selection() {
    selected_.reset();
    mirror_selection();
}

std::optional<std::size_t> SongListView::selected() const {
    if (!selected_ || *selected_ >= rows_.size()) {
        return std::nullopt;
    }
    return rows_[*selected_];
}

std::string SongListView::row_text(std::size_t row) const {
    std::string text;
    row_text_(text, rows_.at(row));
    return text;
}

std::string SongListView::artist_text(std::size_t row) const {
    std::string text;
    artist_text_(text, rows_.at(row));
    return text;
}

int SongListView::artist_column_width() const {
    return static_cast<int>(to_number(tk_.call({path_, "column", "artist", "-width"})));
}

void SongListView::set_artist_column_width(int width) {
    tk_.call({path_, "column", "artist", "-width", std::to_string(width)});
}

void SongListView::scroll_to(std::size_t row) {
    top_ = row;
    refill();
}

std::size_t SongListView::last_top() const noexcept {
    return rows_.size() > page_ ? rows_.size() - page_ : 0;
}

void SongListView::scroll_by(long long rows) {
    const long long top = static_cast<long long>(top_) + rows;
    const std::size_t wanted = top < 0 ? 0 : std::min(static_cast<std::size_t>(top), last_top());
    if (wanted != top_ || made_top_ != top_) {
        scroll_to(wanted);
    }
}

void SongListView::keep_in_view(std::size_t row) {
    if (row < top_) {
        top_ = row;
    } else if (row >= top_ + page_) {
        top_ = row + 1 - page_;
    }
}

void SongListView::refill() {
    if (row_tooltip_) {
        row_tooltip_->withdraw();
    }
    top_ = std::min(top_, last_top());
    const std::size_t count = std::min(rows_.size() - top_, page_ + 1);
    std::vector<ShownRow> wanted(count);
    for (std::size_t i = 0; i < count; ++i) {
        ShownRow& row = wanted[i];
        row.position = rows_[top_ + i];
        row_text_(row.text, row.position);
        artist_text_(row.artist, row.position);
    }
    show_items(std::move(wanted));
    made_top_ = top_;
    tk_.call({path_, "yview", "moveto", "0"});
    mirror_selection();
    update_scroll_bar();
    if (row_height_ == 0 && measure()) {
        refill();
    }
}

void SongListView::show_items(std::vector<ShownRow> wanted) {
    std::vector<ShownRow> held = std::move(made_);
    made_.clear();
    if (held == wanted) {
        made_ = std::move(wanted);
        return;
    }
    // The words that every insert shares are made once.
    const tk::Word tree(path_);
    const tk::Word root("");
    const tk::Word id_option("-id");
    const tk::Word text_option("-text");
    const tk::Word values_option("-values");
    if (held.empty()) {
        // What Tk holds goes by what Tk says it holds, so no failure before
        // can leave a name behind that every later refill would trip over.
        tk_.call({tree, "delete", tk_.call({path_, "children", ""})});
    } else {
        std::vector<std::string> gone;
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (i >= wanted.size() || held[i].position != wanted[i].position) {
                gone.push_back(std::to_string(held[i].position));
            }
        }
        if (!gone.empty()) {
            tk_.call({tree, "delete", tk::List(gone)});
        }
    }
    // The kept items stand in their places; each new one goes into its own.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const ShownRow& row = wanted[i];
        const std::string id = std::to_string(row.position);
        if (i < held.size() && held[i].position == row.position) {
            if (held[i].text != row.text) {
                tk_.call({tree, "item", id, text_option, row.text});
            }
            if (held[i].artist != row.artist) {
                tk_.call({tree, "item", id, values_option, tk::List{row.artist}});
            }
        } else {
            tk_.call({tree, "insert", root, std::to_string(i), id_option, id, text_option, row.text,
                      values_option, tk::List{row.artist}});
        }
    }
    made_ = std::move(wanted);
}

std::optional<std::size_t> SongListView::row_of_item(const std::string& id) const {
    const auto position = static_cast<std::size_t>(to_number(id));
    const auto item = std::find_if(made_.begin(), made_.end(),
                                   [&](const ShownRow& row) { return row.position == position; });
    if (item == made_.end()) {
        return std::nullopt;
    }
    return made_top_ + static_cast<std::size_t>(item - made_.begin());
}

void SongListView::mirror_selection() {
    // The tree redraws itself whole at every write of its selection or
    // focus, even of the one it has: it is told only a change.
    std::string id;
    if (selected_ && *selected_ >= made_top_ && *selected_ - made_top_ < made_.size()) {
        id = std::to_string(made_[*selected_ - made_top_].position);
    }
    if (tk_.call({path_, "selection"}) != id) {
        tk_.call({path_, "selection", "set", id.empty() ? tk::List{} : tk::List{id}});
    }
    if (!id.empty() && tk_.call({path_, "focus"}) != id) {
        tk_.call({path_, "focus", id});
    }
}

void SongListView::update_scroll_bar() {
    std::string first = "0";
    std::string last = "1";
    if (!rows_.empty()) {
        const double total = static_cast<double>(rows_.size());
        first = std::to_string(static_cast<double>(top_) / total);
        last = std::to_string(std::min(1.0, static_cast<double>(top_ + page_) / total));
    }
    // A scroll bar redraws at every set, even of the place it shows.
    std::string place = first + " " + last;
    if (place != scroll_bar_set_) {
        tk_.call({scroll_, "set", first, last});
        scroll_bar_set_ = std::move(place);
    }
}

bool SongListView::measure() {
    if (tk_.call({"winfo", "ismapped", path_}) != "1") {
        return false;
    }
    if (row_height_ == 0) {
        if (made_.empty()) {
            return false;
        }
        const std::vector<std::string> box =
            tk::split_list(tk_.call({path_, "bbox", std::to_string(made_.front().position)}));
        if (box.size() != 4 || to_number(box[3]) <= 0) {
            return false;
        }
        inset_ = static_cast<int>(to_number(box[1]));
        row_height_ = static_cast<int>(to_number(box[3]));
    }
    const long long height = to_number(tk_.call({"winfo", "height", path_}));
    const auto fit = static_cast<std::size_t>(std::max(1LL, (height - 2LL * inset_) / row_height_));
    if (fit == page_) {
        return false;
    }
    page_ = fit;
    return true;
}

void SongListView::on_tree_select() {
    // The program alone empties the tree's selection (a click in a browse
    // tree always selects), and it does so when the selected row leaves the
    // view: that is no change of the selection.
    const std::vector<std::string> ids = tk::split_list(tk_.call({path_, "selection"}));
    if (ids.empty()) {
        return;
    }
    const std::optional<std::size_t> row = row_of_item(ids.front());
    if (!row || selected_ == row) {
        return;
    }
    selected_ = row;
    anchor_ = *row;
    if (on_select_) {
        on_select_();
    }
}

void SongListView::on_key(Move move) {
    if (rows_.empty()) {
        return;
    }
    const std::size_t last = rows_.size() - 1;
    const std::size_t from = std::min(selected_.value_or(anchor_), last);
    std::size_t to = from;
    switch (move) {
        case Move::up:
            to = (selected_ && from > 0) ? from - 1 : from;
            break;
        case Move::down:
            to = (selected_ && from < last) ? from + 1 : from;
            break;
        case Move::home:
            to = 0;
            break;
        case Move::end:
            to = last;
            break;
        case Move::page_up:
            // The selection keeps its place on the screen while a page goes by.
            to = from - std::min(from, page_);
            top_ -= std::min(top_, page_);
            break;
        case Move::page_down:
            to = std::min(last, from + page_);
            top_ = std::min(last_top(), top_ + page_);
            break;
    }
    const bool moved = selected_ != to;
    selected_ = to;
    anchor_ = to;
    keep_in_view(to);
    refill();
    if (moved && on_select_) {
        on_select_();
    }
}

void SongListView::on_wheel(long long delta) {
    scroll_by(aqua_ ? -delta : floor_div(-delta, 120));
}

void SongListView::on_scroll_bar(const std::vector<std::string>& args) {
    if (args[0] == "moveto" && args.size() == 2) {
        const double fraction = std::stod(args[1]);
        const double row = std::round(fraction * static_cast<double>(rows_.size()));
        scroll_to(row <= 0 ? 0 : std::min(static_cast<std::size_t>(row), last_top()));
    } else if (args[0] == "scroll" && args.size() == 3) {
        const long long count = to_number(args[1]);
        scroll_by(args[2] == "pages" ? count * static_cast<long long>(page_) : count);
    }
}

void SongListView::on_tree_scrolled(const std::string& first) {
    // The tree scrolled itself, to show a clicked row cut by the bottom edge:
    // the rows it moved past become the top of the view.
    const double fraction = std::stod(first);
    const auto rows =
        static_cast<std::size_t>(std::lround(fraction * static_cast<double>(made_.size())));
    if (rows > 0) {
        scroll_to(made_top_ + rows);
    }
}

void SongListView::on_resize() {
    if (measure()) {
        refill();
    } else if (row_tooltip_) {
        // A narrower column may cut the row whose tip is shown, or no longer.
        row_tooltip_->withdraw();
    }
}

void SongListView::attach_row_tooltip() {
    row_tooltip_ = std::make_unique<tk::TooltipHelper>(
        tk_, path_, [this](int x, int y) { return cut_row_at(x, y); });
}

namespace {

// The item's padding, left and right, as the theme gives it: one, two or
// four lengths.
std::pair<int, int> item_padding(tk::Interp& tk, const std::string& tree) {
    const std::vector<std::string> pad =
        tk::split_list(tk.call({"ttk::style", "lookup", "SongList.Treeview.Item", "-padding"}));
    const auto pixels = [&](const std::string& length) {
        return static_cast<int>(to_number(tk.call({"winfo", "pixels", tree, length})));
    };
    if (pad.empty()) {
        return {0, 0};
    }
    const int left = pixels(pad[0]);
    return {left, pad.size() >= 3 ? pixels(pad[2]) : left};
}

}  // namespace

std::optional<tk::TipSpot> SongListView::cut_row_at(int x, int y) {
    const std::string item =
        tk_.call({path_, "identify", "item", std::to_string(x), std::to_string(y)});
    if (item.empty()) {
        return std::nullopt;
    }
    const std::optional<std::size_t> found = row_of_item(item);
    if (!found) {
        return std::nullopt;
    }
    const std::size_t row = *found;
    const bool in_artist =
        tk_.call({path_, "identify", "column", std::to_string(x), std::to_string(y)}) == "#1";
    const std::vector<std::string> box =
        tk::split_list(tk_.call({path_, "bbox", item, in_artist ? "artist" : "#0"}));
    if (box.size() != 4) {
        return std::nullopt;
    }
    std::string font = tk_.call({"ttk::style", "lookup", "SongList.Treeview", "-font"});
    if (font.empty()) {
        font = "TkDefaultFont";
    }
    std::string text = in_artist ? artist_text(row) : row_text(row);
    const auto [pad_left, pad_right] = item_padding(tk_, path_);
    const long long room = to_number(box[2]) - pad_left - pad_right;
    if (to_number(tk_.call({"font", "measure", font, "-displayof", path_, text})) <= room) {
        return std::nullopt;
    }
    return tk::TipSpot{std::to_string(row) + (in_artist ? " artist" : ""), std::move(text),
                       static_cast<int>(to_number(box[0])), static_cast<int>(to_number(box[1]))};
}

}  // namespace mde
