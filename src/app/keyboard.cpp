// The keyboard's way through the window and the right-click menus: Tab goes
// 検索 → 並び替え → the list → the form's fields top to bottom → the
// buttons; Down or Enter in 検索 goes to the list; Ctrl+A selects a field's
// whole text; a right-click on a field offers the clipboard, one on a list
// row the commands on that song.
#include <algorithm>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "editor/form_fields.hpp"
#include "support/log.hpp"
#include "support/tk/text.hpp"

namespace mde {

namespace {

// The pointer's right button: Button-2 on macOS's own windowing system.
std::string right_button(tk::Interp& tk) {
    return tk.call({"tk", "windowingsystem"}) == "aqua" ? "<Button-2>" : "<Button-3>";
}

}  // namespace

std::vector<std::string> App::_tab_order() const {
    std::vector<std::string> order{paths.search_entry, paths.sort_combo, paths.listbox};
    for (const editor::FormField& field : editor::FORM_FIELDS) {
        order.push_back(paths.field_of(field.key));
    }
    for (const std::string* button :
         {&paths.btn_new, &paths.btn_save_one, &paths.btn_delete, &paths.btn_sort_id,
          &paths.btn_save_json, &paths.btn_open, &paths.open_log_btn}) {
        order.push_back(*button);
    }
    return order;
}

void App::_build_keyboard() {
    // Tab and Shift+Tab for every window of the application: the main
    // window's controls in their order, any other window (a dialog) as Tk
    // orders it.
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            try {
                _traverse(args.at(0), args.at(1) == "next");
            } catch (const std::exception& e) {
                log(std::string("[ERROR] ") + e.what());
            }
            return std::string();
        },
        2, 2, "widget direction"));
    const std::string traverse = commands_.back().name();
    tk_.call({"bind", "all", "<<NextWindow>>", tk::List{traverse, "%W", "next"}});
    tk_.call({"bind", "all", "<<PrevWindow>>", tk::List{traverse, "%W", "previous"}});

    const std::string to_list = callback([this] { _search_to_list(); });
    for (const char* key : {"<Down>", "<Return>", "<KP_Enter>"}) {
        tk_.call({"bind", paths.search_entry, key, to_list});
    }

    // Ctrl+A selects the whole text on every platform (Emacs's line start on
    // X11 gives way to it).
    tk_.call({"event", "delete", "<<LineStart>>", "<Control-Key-a>", "<Control-Lock-Key-A>"});
    tk_.call({"event", "add", "<<SelectAll>>", "<Control-Key-a>", "<Control-Lock-Key-A>"});

    // The field's menu: its commands act on the field it was opened on.
    tk_.call({"menu", paths.field_menu, "-tearoff", "0"});
    const auto on_field = [this](const char* virtual_event) {
        return callback([this, virtual_event] {
            if (tk_.call({"winfo", "exists", actions_.menu_field}) == "1") {
                tk_.call({"event", "generate", actions_.menu_field, virtual_event});
            }
        });
    };
    const struct {
        const char* label;
        const char* underline;  // the letter in brackets, counted in characters
        const char* accelerator;
        const char* event;
    } field_items[] = {{"切り取り(T)", "5", "Ctrl+X", "<<Cut>>"},
                       {"コピー(C)", "4", "Ctrl+C", "<<Copy>>"},
                       {"貼り付け(P)", "5", "Ctrl+V", "<<Paste>>"},
                       {"すべて選択(A)", "6", "Ctrl+A", "<<SelectAll>>"}};
    for (const auto& item : field_items) {
        tk_.call({paths.field_menu, "add", "command", "-label", item.label, "-underline",
                  item.underline, "-accelerator", item.accelerator, "-command",
                  on_field(item.event)});
    }
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            try {
                _post_field_menu(args.at(0), std::stoi(args.at(1)), std::stoi(args.at(2)));
            } catch (const std::exception& e) {
                log(std::string("[ERROR] ") + e.what());
            }
            return std::string();
        },
        3, 3, "field x y"));
    const std::string post_field = commands_.back().name();
    for (const char* widget_class : {"TEntry", "Entry"}) {
        tk_.call({"bind", widget_class, right_button(tk_), tk::List{post_field, "%W", "%X", "%Y"}});
    }

    // The row's menu (built with the menus) opens over the row clicked.
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            _post_row_menu(std::stoi(args.at(0)), std::stoi(args.at(1)), std::stoi(args.at(2)),
                           std::stoi(args.at(3)));
            return std::string();
        },
        4, 4, "x y rootx rooty"));
    tk_.call({"bind", paths.listbox, right_button(tk_),
              tk::List{commands_.back().name(), "%x", "%y", "%X", "%Y"}});
}

void App::_traverse(const std::string& widget, bool forward) {
    const std::vector<std::string> order = _tab_order();
    const auto at = std::find(order.begin(), order.end(), widget);
    if (at == order.end()) {
        // Not one of the main window's stops: Tk's own order.
        const std::string next = tk_.call({forward ? "tk_focusNext" : "tk_focusPrev", widget});
        if (!next.empty()) {
            tk_.call({"tk::TabToWindow", next});
        }
        return;
    }
    // The next stop that can take the focus now (shown and not disabled).
    const std::size_t count = order.size();
    std::size_t index = static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 0; step < count; ++step) {
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        const std::string& candidate = order[index];
        if (tk_.call({"winfo", "viewable", candidate}) == "1" &&
            tk_.call({"ttk::takefocus", candidate}) == "1") {
            _focus_and_show(candidate);
            return;
        }
    }
}

void App::_focus_and_show(const std::string& widget) {
    tk_.call({"tk::TabToWindow", widget});
    if (widget.rfind(paths.form + ".", 0) != 0) {
        return;
    }
    // A stop that the form's scrolling hides is scrolled into view.
    tk_.call({"update", "idletasks"});
    const auto number = [&](std::initializer_list<tk::Word> words) {
        return std::stoi(tk_.call(words));
    };
    const int form_height = number({"winfo", "height", paths.form});
    const int view_height = number({"winfo", "height", paths.form_canvas});
    if (form_height <= view_height || form_height <= 0) {
        return;
    }
    const int top = number({"winfo", "rooty", widget}) - number({"winfo", "rooty", paths.form});
    const int bottom = top + number({"winfo", "height", widget});
    const std::vector<std::string> view = tk::split_list(tk_.call({paths.form_canvas, "yview"}));
    const double shown_top = std::stod(view.at(0)) * form_height;
    const double shown_bottom = shown_top + view_height;
    double first = shown_top;
    if (top < shown_top) {
        first = top;
    } else if (bottom > shown_bottom) {
        first = bottom - view_height;
    }
    if (first != shown_top) {
        tk_.call({paths.form_canvas, "yview", "moveto", std::to_string(first / form_height)});
    }
}

void App::_search_to_list() {
    if (list_view_.row_count() == 0) {
        return;
    }
    tk_.call({"focus", paths.listbox});
    if (list_view_.selected_row() != std::size_t{0}) {
        list_view_.select_row(0);
        on_select();
    }
}

void App::_post_field_menu(const std::string& field, int x, int y) {
    actions_.menu_field = field;
    tk_.call({"focus", field});
    // A field that takes no typing offers no cut and no paste.
    const bool editable = tk_.call({field, "cget", "-state"}) == "normal";
    const bool has_selection = tk_.call({field, "selection", "present"}) == "1";
    tk_.call({paths.field_menu, "entryconfigure", "0", "-state",
              editable && has_selection ? "normal" : "disabled"});
    tk_.call(
        {paths.field_menu, "entryconfigure", "1", "-state", has_selection ? "normal" : "disabled"});
    tk_.call({paths.field_menu, "entryconfigure", "2", "-state", editable ? "normal" : "disabled"});
    tk_.call({"tk_popup", paths.field_menu, std::to_string(x), std::to_string(y)});
}

void App::_post_row_menu(int x, int y, int root_x, int root_y) {
    const std::string item =
        tk_.call({paths.listbox, "identify", "item", std::to_string(x), std::to_string(y)});
    if (item.empty()) {
        return;  // below the last row
    }
    // The row is selected as a click selects it, then the menu acts on it.
    tk_.call({"focus", paths.listbox});
    tk_.call({"event", "generate", paths.listbox, "<ButtonPress-1>", "-x", std::to_string(x), "-y",
              std::to_string(y)});
    tk_.call({"event", "generate", paths.listbox, "<ButtonRelease-1>", "-x", std::to_string(x),
              "-y", std::to_string(y)});
    if (!list_view_.selected()) {
        return;
    }
    tk_.call({"tk_popup", paths.row_menu, std::to_string(root_x), std::to_string(root_y)});
}

}  // namespace mde
