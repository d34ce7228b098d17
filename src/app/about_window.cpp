/*
 * Builds the バージョン情報 window. about_rows gives the program's row first, then either the components
 * the program carries or, when it carries none, Tcl, Tk and ICU with versions read from the
 * running interpreter and the ICU headers. show() raises a window that is open, or else takes
 * fresh rows and calls build(), which makes the widgets under path and gives each list item its
 * row's index as id. show_selected_licence reads that id back to pick the text. The Tcl commands
 * for closing and selection live in commands_, so the destructor destroys the window before they
 * go.
 */
#include "app/about_window.hpp"

#include <unicode/uvernum.h>

#include <algorithm>
#include <string>

#include "app/program_info.hpp"
#include "editor/window_geometry.hpp"

namespace mde {

namespace {

constexpr const char* kProgramName = "music-data-editor";

// Where the system's libraries keep their licences: the program carries none
// of their texts.
constexpr const char* kSystemLibraryText =
    "このライブラリはシステムにインストールされているものを使っています。\n"
    "ライセンス文は、システムにあるそのパッケージの文書にあります"
    "（Debian や Ubuntu では /usr/share/doc/パッケージ名/copyright）。";

// Paddings and widths are given for a 96 dpi display; Tk scales them to this one.
std::string px(int pixels) {
    return editor::scaled_distance(pixels);
}

}  // namespace

std::vector<AboutRow> about_rows(tk::Interp& tk) {
    std::vector<AboutRow> rows{{kProgramName, std::string(program_version()),
                                std::string(program_licence()),
                                std::string(program_licence_text())}};
    // Carried components replace the system libraries: only one of the two groups is ever listed
    // after the program row.
    const auto carried = carried_components();
    if (!carried.empty()) {
        for (const CarriedComponent& component : carried) {
            rows.push_back({std::string(component.name), std::string(component.version),
                            std::string(component.licence), std::string(component.text)});
        }
        return rows;
    }
    const std::string system_library = "システムのライブラリ";
    // Tcl's version comes from info patchlevel, Tk's from the ::tk_patchLevel variable, and ICU's
    // from the headers the program was built against.
    rows.push_back({"Tcl", tk.call({"info", "patchlevel"}), system_library, kSystemLibraryText});
    rows.push_back({"Tk", tk.call({"set", "::tk_patchLevel"}), system_library, kSystemLibraryText});
    rows.push_back({"ICU", U_ICU_VERSION, system_library, kSystemLibraryText});
    return rows;
}

AboutWindow::AboutWindow(tk::Interp& tk) : tk_(tk) {}

AboutWindow::~AboutWindow() {
    // The window's commands go with this object: the window goes first.
    try {
        // Once Tk's main window is gone, its windows are gone too, and further calls are not made.
        if (tk_.has_main_window() && is_open()) {
            tk_.call({"destroy", path});
        }
    } catch (...) {
        // Tk is going away with its windows; there is nothing left to tell.
    }
}

bool AboutWindow::is_open() const {
    // Turns "0" after the close button or Escape destroys the window, so the next show() builds it
    // afresh.
    return tk_.call({"winfo", "exists", path}) == "1";
}

void AboutWindow::show() {
    if (is_open()) {
        tk_.call({"wm", "deiconify", path});
        tk_.call({"raise", path});
        tk_.call({"focus", components});
        return;
    }
    // Rows are read again on each opening. The old commands served a window that no longer exists.
    rows_ = about_rows(tk_);
    commands_.clear();
    build();
}

void AboutWindow::build() {
    tk_.call({"toplevel", path});
    // Kept hidden while its widgets are made; ::tk::PlaceWindow positions it and shows it at the
    // end.
    tk_.call({"wm", "withdraw", path});
    tk_.call({"wm", "title", path, "バージョン情報"});
    tk_.call({"wm", "transient", path, "."});
    const std::string body = path + ".body";
    tk_.call({"ttk::frame", body, "-padding", px(12)});
    tk_.call({"pack", body, "-fill", "both", "-expand", "1"});

    // about_rows always puts the program first, so rows_ is never empty here.
    const AboutRow& program = rows_.front();
    tk_.call({"ttk::label", body + ".name", "-text", "楽曲データエディタ（" + program.name + "）",
              "-font", "TkHeadingFont"});
    tk_.call({"ttk::label", body + ".version", "-text", "バージョン " + program.version});
    tk_.call({"ttk::label", body + ".licence_name", "-text", program.licence});
    // Asks the same question as about_rows, so the heading matches the rows listed.
    const bool carries = !carried_components().empty();
    tk_.call({"ttk::label", body + ".heading", "-text",
              carries ? "同梱しているコンポーネントとライセンス（行を選ぶと下にライセンス文）"
                      : "使っているライブラリとライセンス（行を選ぶと下にライセンス文）"});
    for (const char* name : {".name", ".version", ".licence_name"}) {
        tk_.call({"pack", body + name, "-anchor", "w"});
    }
    tk_.call({"pack", body + ".heading", "-anchor", "w", "-pady", tk::List{px(10), px(4)}});

    // At most ten rows are visible. For example, four rows give a height of 4, and fourteen give
    // 10.
    const std::string height = std::to_string(std::min<std::size_t>(rows_.size(), 10));
    tk_.call({"ttk::treeview", components, "-columns", tk::List{"name", "version", "licence"},
              "-show", "headings", "-selectmode", "browse", "-height", height});
    const char* const headings[][3] = {{"name", "名前", "200"},
                                       {"version", "バージョン", "110"},
                                       {"licence", "ライセンス", "280"}};
    for (const auto& [column, heading, width] : headings) {
        tk_.call({components, "heading", column, "-text", heading, "-anchor", "w"});
        // A column's width is whole pixels of this display.
        const std::string pixels = tk_.call({"winfo", "pixels", path, px(std::stoi(width))});
        tk_.call({components, "column", column, "-width", pixels, "-stretch", "1"});
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The item id is the row's index in rows_, which show_selected_licence parses back with
        // stoul.
        tk_.call({components, "insert", "", "end", "-id", std::to_string(i), "-values",
                  tk::List{rows_[i].name, rows_[i].version, rows_[i].licence}});
    }
    tk_.call({"pack", components, "-fill", "x"});

    const std::string text_frame = body + ".licence";
    const std::string scroll = text_frame + ".scroll";
    tk_.call({"ttk::frame", text_frame});
    tk_.call({"text", licence_text, "-wrap", "word", "-width", "80", "-height", "16", "-font",
              "TkFixedFont", "-state", "disabled", "-yscrollcommand", tk::List{scroll, "set"}});
    tk_.call({"ttk::scrollbar", scroll, "-orient", "vertical", "-command",
              tk::List{licence_text, "yview"}});
    tk_.call({"pack", scroll, "-side", "right", "-fill", "y"});
    tk_.call({"pack", licence_text, "-side", "left", "-fill", "both", "-expand", "1"});

    // Captures this; the command lives in commands_, so it goes no sooner than this object.
    commands_.push_back(tk_.command([this] { tk_.call({"destroy", path}); }));
    tk_.call({"ttk::button", close_button, "-text", "閉じる", "-command", commands_.back()});
    // Packed before the text, so that a small window shortens the text, not the button.
    tk_.call(
        {"pack", close_button, "-side", "bottom", "-anchor", "e", "-pady", tk::List{px(8), "0"}});
    tk_.call({"pack", text_frame, "-fill", "both", "-expand", "1", "-pady", tk::List{px(8), "0"}});
    // Bound on the toplevel, so Escape reaches it from any widget inside the window.
    tk_.call({"bind", path, "<Escape>", commands_.back()});

    commands_.push_back(tk_.command([this] { show_selected_licence(); }));
    tk_.call({"bind", components, "<<TreeviewSelect>>", commands_.back()});
    tk_.call({components, "selection", "set", "0"});
    tk_.call({components, "focus", "0"});
    // Fills the text now rather than waiting for the selection event that selection set raises.
    show_selected_licence();

    // Over the main window, which stays usable meanwhile.
    tk_.call({"::tk::PlaceWindow", path, "widget", "."});
    tk_.call({"focus", components});
}

void AboutWindow::show_selected_licence() {
    const std::string selected = tk_.call({components, "selection"});
    // With no row selected, the text shown stays as it was.
    if (selected.empty()) {
        return;
    }
    const AboutRow& row = rows_.at(std::stoul(selected));
    // The text is kept disabled so it cannot be typed into; it is enabled only while it is
    // replaced.
    tk_.call({licence_text, "configure", "-state", "normal"});
    tk_.call({licence_text, "delete", "1.0", "end"});
    tk_.call({licence_text, "insert", "1.0", row.text});
    tk_.call({licence_text, "configure", "-state", "disabled"});
    tk_.call({licence_text, "yview", "moveto", "0"});
}

}  // namespace mde
