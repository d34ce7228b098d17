#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/menu_label.hpp"
#include "editor/window_geometry.hpp"
#include "support/paths.hpp"
#include "support/tk/text.hpp"

namespace mde {

namespace {

constexpr const char* kStartupDelayMs = "200";

}  // namespace

void App::_build_menu() {
    using editor::Action;
    const std::string& menubar = paths.menubar;
    tk_.call({"menu", menubar, "-tearoff", "0"});
    // The items' states follow the songs and the selection; a menu about to
    // open brings them up to date (the selection changes without a word).
    const std::string update = callback([this] { _update_actions(); });
    const auto cascade = [&](const std::string& menu, const char* label) {
        tk_.call({"menu", menu, "-tearoff", "0", "-postcommand", update});
        tk_.call({menubar, "add", "cascade", "-label", label, "-underline", mnemonic_index(label),
                  "-menu", menu});
    };
    const std::string& file_menu = paths.file_menu;
    cascade(file_menu, "ファイル(F)");
    for (Action action : {Action::open, Action::save, Action::save_as}) {
        _add_action_item(file_menu, action);
    }
    tk_.call({"menu", paths.recent_menu, "-tearoff", "0", "-postcommand",
              callback([this] { _fill_recent_menu(); })});
    tk_.call({file_menu, "add", "cascade", "-label", "最近使ったファイル(R)", "-underline",
              mnemonic_index("最近使ったファイル(R)"), "-menu", paths.recent_menu});
    _fill_recent_menu();
    _add_action_item(file_menu, Action::add_folder);
    tk_.call({file_menu, "add", "separator"});
    _add_action_item(file_menu, Action::quit);

    cascade(paths.edit_menu, "編集(E)");
    _add_action_item(paths.edit_menu, Action::undo);
    _add_action_item(paths.edit_menu, Action::redo);
    tk_.call({paths.edit_menu, "add", "separator"});
    _add_action_item(paths.edit_menu, Action::duplicate);
    _add_action_item(paths.edit_menu, Action::bulk_change);

    cascade(paths.tools_menu, "ツール(T)");
    _add_action_item(paths.tools_menu, Action::check_database);

    cascade(paths.help_menu, "ヘルプ(H)");
    _add_action_item(paths.help_menu, Action::usage);
    _add_action_item(paths.help_menu, Action::about);

    // A list row's menu: the commands on the selected song.
    tk_.call({"menu", paths.row_menu, "-tearoff", "0", "-postcommand", update});
    _add_action_item(paths.row_menu, Action::delete_song);
    _add_action_item(paths.row_menu, Action::duplicate);

    tk_.call({".", "configure", "-menu", menubar});
    // The window manager's close button asks like "終了".
    tk_.call({"wm", "protocol", ".", "WM_DELETE_WINDOW", _action_command(Action::quit)});
    // The accelerator texts are only labels: these bindings make the keys
    // work whichever control has the focus.
    _bind_action_keys();
    _update_actions();
}

void App::_focus_search() {
    tk_.call({"focus", paths.search_entry});
    tk_.call({paths.search_entry, "selection", "range", "0", "end"});
    tk_.call({paths.search_entry, "icursor", "end"});
}

void App::_after_songs_change() {
    _update_actions();
    // The check's window follows the songs.
    _recheck_if_open();
    _update_file_state();
}

void App::_update_file_state() {
    if (tk_.call({"winfo", "exists", paths.file_state_label}) != "1") {
        return;  // the status bar is built after the menu
    }
    std::string text = doc_.path() ? std::string(base_name(*doc_.path())) : std::string();
    if (doc_.unsaved()) {
        text += text.empty() ? "●未保存" : "  ●未保存";
    }
    if (tk_.call({paths.file_state_label, "cget", "-text"}) != text) {
        tk_.call({paths.file_state_label, "configure", "-text", text});
    }
}

namespace {

// Paddings are given for a 96 dpi display; Tk scales them to this one.
std::string px(int pixels) {
    return editor::scaled_distance(pixels);
}

int number_of(tk::Interp& tk, std::initializer_list<tk::Word> words) {
    return std::stoi(tk.call(words));
}

}  // namespace

void App::_build_ui() {
    // Top bar: the list's sort and search controls go in from the left edge;
    // the open button stands at the right end.
    tk_.call({"ttk::frame", paths.top_bar});
    tk_.call({"pack", paths.top_bar, "-side", "top", "-fill", "x", "-padx", px(8), "-pady", px(4)});
    _build_sort_and_search();
    tk_.call({"ttk::button", paths.btn_open, "-text", "JSONを開く...", "-command",
              _action_command(editor::Action::open)});
    tk_.call({"pack", paths.btn_open, "-side", "right"});

    // Status bar, packed before the main area so that it keeps its line at
    // every size: the main area is the one to give up height.
    tk_.call({"ttk::frame", paths.status_bar});
    tk_.call({"pack", paths.status_bar, "-side", "bottom", "-fill", "x"});
    tk_.call(
        {"ttk::label", paths.status_label, "-textvariable", status_var.name(), "-anchor", "w"});
    tk_.call({"pack", paths.status_label, "-side", "left", "-padx", px(8), "-pady", px(4)});
    tk_.call({"ttk::button", paths.open_log_btn, "-text", "ログを開く", "-command",
              _action_command(editor::Action::open_log)});
    tk_.call({"pack", paths.open_log_btn, "-side", "right", "-padx", px(8)});
    // Left of the log button: which file is open, and whether the songs
    // differ from it.
    tk_.call({"ttk::label", paths.file_state_label, "-anchor", "e"});
    tk_.call({"pack", paths.file_state_label, "-side", "right", "-padx", px(8)});
    _update_file_state();

    // Main area: list pane and form pane share every change of width 1 : 2.
    tk_.call({"ttk::panedwindow", paths.main_pane, "-orient", "horizontal"});
    tk_.call({"pack", paths.main_pane, "-side", "top", "-fill", "both", "-expand", "1", "-padx",
              px(8), "-pady", px(4)});
    tk_.call({"ttk::frame", paths.list_pane});
    tk_.call({"ttk::frame", paths.form_pane});
    tk_.call({paths.main_pane, "add", paths.list_pane, "-weight", "1"});
    tk_.call({paths.main_pane, "add", paths.form_pane, "-weight", "2"});
    _build_song_list();
    _make_form_scroll();
    _build_form();
    // The form lives in the canvas, not packed into it.
    tk_.call({"pack", "forget", paths.form});
    tk_.call({paths.form_canvas, "create", "window", "0", "0", "-anchor", "nw", "-window",
              paths.form, "-tags", "form"});
    tk_.call({"bind", paths.form_canvas, "<Configure>", callback([this] { _fit_form_canvas(); })});
    _fit_form_canvas();
    _bind_form_wheel();

    start_.timer = tk_.call({"after", kStartupDelayMs,
                             callback(
                                 [this] {
                                     _add_tooltips();
                                     // The start-up step changes the
                                     // hint's text.
                                     _fit_form_canvas();
                                 },
                                 tk::Entry::scheduled)});
}

void App::_make_form_scroll() {
    tk_.call({"canvas", paths.form_canvas, "-highlightthickness", "0", "-borderwidth", "0",
              "-background", tk_.call({"ttk::style", "lookup", "TFrame", "-background"}),
              "-xscrollcommand", tk::List{paths.form_xscroll, "set"}, "-yscrollcommand",
              tk::List{paths.form_yscroll, "set"}});
    tk_.call({"ttk::scrollbar", paths.form_xscroll, "-orient", "horizontal", "-command",
              tk::List{paths.form_canvas, "xview"}});
    tk_.call({"ttk::scrollbar", paths.form_yscroll, "-orient", "vertical", "-command",
              tk::List{paths.form_canvas, "yview"}});
    tk_.call({"grid", paths.form_canvas, "-row", "0", "-column", "0", "-sticky", "nsew"});
    tk_.call({"grid", "rowconfigure", paths.form_pane, "0", "-weight", "1"});
    tk_.call({"grid", "columnconfigure", paths.form_pane, "0", "-weight", "1"});
}

// The mouse wheel over any part of the form scrolls it: the form's controls
// carry a binding tag of their own for it, behind their other tags.
void App::_bind_form_wheel() {
    constexpr const char* kWheelTag = "MdeFormWheel";
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            const int delta = std::stoi(args.at(0));
            if (delta != 0) {
                tk_.call({paths.form_canvas, "yview", "scroll", delta > 0 ? "-1" : "1", "units"});
            }
            return std::string();
        },
        1, 1, "delta"));
    const std::string scroll = commands_.back().name();
    tk_.call({"bind", kWheelTag, "<MouseWheel>", tk::List{scroll, "%D"}});
    tk_.call({"bind", kWheelTag, "<Button-4>", tk::List{scroll, "120"}});
    tk_.call({"bind", kWheelTag, "<Button-5>", tk::List{scroll, "-120"}});
    std::vector<std::string> pending{paths.form_canvas};
    while (!pending.empty()) {
        const std::string widget = pending.back();
        pending.pop_back();
        std::vector<std::string> tags = tk::split_list(tk_.call({"bindtags", widget}));
        tags.push_back(kWheelTag);
        tk_.call({"bindtags", widget, tk::List(tags)});
        for (std::string& child : tk::split_list(tk_.call({"winfo", "children", widget}))) {
            pending.push_back(std::move(child));
        }
    }
}

// The canvas asks for the form's whole size, so the window's request is the
// content's; where it gets less, the form scrolls and the scroll bars show.
void App::_fit_form_canvas() {
    const int want_width = number_of(tk_, {"winfo", "reqwidth", paths.form});
    const int want_height = number_of(tk_, {"winfo", "reqheight", paths.form});
    const std::string width = std::to_string(want_width);
    const std::string height = std::to_string(want_height);
    if (tk_.call({paths.form_canvas, "cget", "-width"}) != width ||
        tk_.call({paths.form_canvas, "cget", "-height"}) != height) {
        tk_.call({paths.form_canvas, "configure", "-width", width, "-height", height,
                  "-scrollregion", tk::List{"0", "0", width, height}});
    }
    // Which bars are needed follows from the pane's room alone, not from the
    // canvas's present size, which the bars themselves change: deciding from
    // that could show and hide a bar in turn without end.
    const int room_width = number_of(tk_, {"winfo", "width", paths.form_pane});
    const int room_height = number_of(tk_, {"winfo", "height", paths.form_pane});
    if (room_width <= 1 && room_height <= 1) {
        return;  // not laid out yet
    }
    const int bar_width = number_of(tk_, {"winfo", "reqwidth", paths.form_yscroll});
    const int bar_height = number_of(tk_, {"winfo", "reqheight", paths.form_xscroll});
    bool need_x = room_width < want_width;
    bool need_y = room_height - (need_x ? bar_height : 0) < want_height;
    need_x = room_width - (need_y ? bar_width : 0) < want_width;
    need_y = room_height - (need_x ? bar_height : 0) < want_height;
    const int have_width = room_width - (need_y ? bar_width : 0);
    const int have_height = room_height - (need_x ? bar_height : 0);
    const int width_shown = std::max(have_width, want_width);
    const int height_shown = std::max(have_height, want_height);
    tk_.call({paths.form_canvas, "itemconfigure", "form", "-width", std::to_string(width_shown),
              "-height", std::to_string(height_shown)});
    tk_.call({paths.form_canvas, "configure", "-scrollregion",
              tk::List{"0", "0", std::to_string(width_shown), std::to_string(height_shown)}});
    const auto show_if = [&](bool needed, const std::string& bar, const char* row,
                             const char* column, const char* sticky) {
        const bool shown = tk_.call({"winfo", "manager", bar}) == "grid";
        if (needed && !shown) {
            tk_.call({"grid", bar, "-row", row, "-column", column, "-sticky", sticky});
        } else if (!needed && shown) {
            tk_.call({"grid", "remove", bar});
        }
    };
    show_if(need_x, paths.form_xscroll, "1", "0", "ew");
    show_if(need_y, paths.form_yscroll, "0", "1", "ns");
}

void App::fit_window(editor::Size screen) {
    tk_.call({"update", "idletasks"});
    _fit_form_canvas();
    tk_.call({"update", "idletasks"});
    // The panes' requests, added up here: the paned window does not pass on
    // a pane's request that grows after the pane was added.
    const auto req = [&](const char* what, const std::string& widget) {
        return number_of(tk_, {"winfo", what, widget});
    };
    const int pad = number_of(tk_, {"winfo", "pixels", ".", px(8)});
    const int sash = pad;
    const int list_width = req("reqwidth", paths.list_pane);
    const int form_width = req("reqwidth", paths.form_pane);
    const auto content_width = [&](int list) {
        return std::max({req("reqwidth", paths.top_bar), req("reqwidth", paths.status_bar),
                         list + sash + form_width}) +
               2 * pad;
    };
    const int content_height =
        req("reqheight", paths.top_bar) + req("reqheight", paths.status_bar) +
        std::max(req("reqheight", paths.list_pane), req("reqheight", paths.form_pane)) + 2 * pad;
    // Roomy: the list a third of the main area, the form two thirds.
    const editor::ContentSizes content{
        {content_width(list_width), content_height},
        {content_width(std::max(list_width, form_width / 2)), content_height}};
    // The menu bar stands above the window's own area on X11: the screen has
    // that much less room for it.
    const int menu_height = _menu_bar_height();
    const double scaling = std::stod(tk_.call({"tk", "scaling"}));
    const editor::WindowSizes sizes = editor::window_sizes(
        {1200, 720}, {1000, 640}, content, scaling, {screen.width, screen.height - menu_height});
    place_.sizes = sizes;
    tk_.call({"wm", "minsize", ".", std::to_string(sizes.minimum.width),
              std::to_string(sizes.minimum.height)});
    tk_.call({"wm", "geometry", ".", editor::geometry_text(sizes.initial)});
    place_.divider_placed = false;
    tk_.call({"bind", paths.main_pane, "<Configure>", callback([this] { _place_divider(); })});
}

int App::_menu_bar_height() {
    if (tk_.call({"winfo", "manager", paths.menubar}) != "wm") {
        return 0;
    }
    const int pad = number_of(tk_, {"winfo", "pixels", ".", px(8)});
    return std::min(number_of(tk_, {"winfo", "reqheight", paths.menubar}), 2 * pad * 2);
}

// Once the main area has its width: the list pane at about a third of it, as
// far as the form keeps its whole width. Later, when the window narrows, the
// list gives up width before the form is cut, down to what the list asks for.
void App::_place_divider() {
    const int width = number_of(tk_, {"winfo", "width", paths.main_pane});
    if (width <= 1) {
        return;
    }
    const int form_needs = number_of(tk_, {"winfo", "reqwidth", paths.form_pane});
    const int list_needs = number_of(tk_, {"winfo", "reqwidth", paths.list_pane});
    const int pad = number_of(tk_, {"winfo", "pixels", ".", px(8)});
    const int room_for_list = width - pad - form_needs;
    if (place_.divider_placed) {
        // Windows reports a <Configure> at every layout pass, the size
        // changed or not: only a new width moves the divider.
        if (width == place_.divider_pane_width) {
            return;
        }
        place_.divider_pane_width = width;
        const int position = std::stoi(tk_.call({paths.main_pane, "sashpos", "0"}));
        if (position > room_for_list && position > list_needs) {
            tk_.call({paths.main_pane, "sashpos", "0",
                      std::to_string(std::max(room_for_list, list_needs))});
        }
        return;
    }
    place_.divider_placed = true;
    place_.divider_pane_width = width;
    // Where the form cannot have its width anyway (a small screen: it
    // scrolls), the list still keeps the width it asks for.
    int position = std::max(std::min(width / 3, room_for_list), std::min(width / 3, list_needs));
    // The remembered divider, when it leaves the form its width.
    if (place_.saved_divider && *place_.saved_divider > 0 &&
        *place_.saved_divider <= room_for_list) {
        position = *place_.saved_divider;
    }
    tk_.call({paths.main_pane, "sashpos", "0", std::to_string(position)});
    // The remembered divider between the list's columns: the artist
    // column's width, when it leaves the id and title some room.
    if (place_.saved_list_column && *place_.saved_list_column > 0 &&
        *place_.saved_list_column < position - pad) {
        list_view_.set_artist_column_width(*place_.saved_list_column);
    }
    place_.saved = _window_place_text();
}

}  // namespace mde
