/*
 * Builds a top-level window that first shows a progress frame and reads the folder in steps, each
 * run from Tk's after queue and rescheduled until the reader reports it is done. show_songs then
 * replaces the progress frame with a tree of the found songs, a list of unreadable folders and the
 * add and cancel buttons, and sets ready_. Clicking the first column or pressing space flips a
 * song's checked flag, and update_ids_and_button redraws every row and the add button. Each Tk
 * command the window creates is kept in commands_ or step_command_ for the object's lifetime.
 * Cancel stops any pending step and hides the window, and on_close_ leaves destroying the object
 * to the owner.
 */
#include "app/folder_add_window.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "database/song_entry.hpp"
#include "editor/whole_number.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

constexpr const char* kChecked = "\u2611";    // ☑
constexpr const char* kUnchecked = "\u2610";  // ☐
// The number of unreadable folders listed by name; any beyond this are summed into a single count.
constexpr std::size_t kUnreadableShown = 5;
// The preferred width in pixels; show_songs caps it by the screen's width.
constexpr int kWindowWidth = 1150;

// The tree's columns: the check box, the texts, the ten levels, the id, the reports.
std::vector<std::string> column_names() {
    // This order is the cell order that update_row builds, so the two must stay in step.
    std::vector<std::string> names = {"check", "folder", "title", "artist", "genre"};
    // Each prefix gets one level column, and update_row pushes one cell per entry of
    // found.song.levels, so these counts must agree for the cells to land under the right
    // headings.
    for (std::string_view prefix : CHART_PREFIXES) {
        names.emplace_back(prefix);
    }
    names.emplace_back("song_id");
    names.emplace_back("reports");
    return names;
}

// Row 12 becomes item "r12"; on_tree_click and on_space read the row back by dropping the 'r'.
std::string item_of(std::size_t row) {
    return "r" + std::to_string(row);
}

// The song's folder as the user knows it below the chosen one.
std::string shown_folder(const std::string& root, const std::string& folder) {
    // lexically_relative works on the text alone, without touching the disk: root /a and folder
    // /a/b/c give "b/c".
    const std::filesystem::path relative =
        path_from_utf8(folder).lexically_relative(path_from_utf8(root));
    // The result is "." when the folder is the root itself and empty when no relative path can be
    // formed; in both cases the folder's own last name is shown.
    if (relative.empty() || relative == ".") {
        return std::string(base_name(folder));
    }
    return path_to_utf8(relative);
}

std::string reports_text(const editor::FoundSong& found) {
    // The "already there" mark comes first and then each report, all joined by " / "; with no mark
    // and no reports the cell stays empty.
    std::string text = found.already_there ? "既にあります" : "";
    for (const std::string& report : found.song.reports) {
        text += (text.empty() ? "" : " / ") + report;
    }
    return text;
}

}  // namespace

FolderAddWindow::FolderAddWindow(tk::Interp& tk, std::string path, std::string folder,
                                 const json::Array& entries, std::function<void()> on_add,
                                 std::function<void()> on_close,
                                 std::chrono::steady_clock::duration step_budget)
    : tk_(tk),
      path_(std::move(path)),
      entries_(entries),
      on_add_(std::move(on_add)),
      on_close_(std::move(on_close)),
      step_budget_(step_budget),
      reader_(std::move(folder)) {
    // One command serves both the window manager's close button and the progress frame's キャンセル.
    const std::string cancel_command = command([this] { cancel(); });
    tk_.call({"toplevel", path_});
    tk_.call({"wm", "title", path_, "BMSフォルダから曲を追加"});
    tk_.call({"wm", "transient", path_, "."});
    tk_.call({"wm", "protocol", path_, "WM_DELETE_WINDOW", cancel_command});
    const std::string progress = path_ + ".progress";
    tk_.call({"ttk::frame", progress, "-padding", "12"});
    tk_.call({"ttk::label", progress + ".what", "-text", "読み込み中：" + reader_.folder()});
    tk_.call({"ttk::progressbar", progress + ".bar", "-mode", "indeterminate", "-length", "360"});
    // progress_label() is path_ + ".progress.count", which is the ".count" part packed in the loop
    // below.
    tk_.call({"ttk::label", progress_label(), "-text", "0譜面を読みました"});
    tk_.call(
        {"ttk::button", progress + ".cancel", "-text", "キャンセル", "-command", cancel_command});
    for (const char* part : {".what", ".bar", ".count"}) {
        tk_.call({"pack", progress + part, "-side", "top", "-anchor", "w", "-pady", "4"});
    }
    tk_.call({"pack", progress + ".cancel", "-side", "top", "-anchor", "e", "-pady", "4"});
    tk_.call({"pack", progress, "-fill", "both", "-expand", "1"});
    // A single command is reused for every step; anything read_step throws is logged here rather
    // than passed up into Tk.
    step_command_ = tk_.command([this] {
        try {
            read_step();
        } catch (const std::exception& e) {
            log(std::string("[ERROR] reading the song folder: ") + e.what());
        }
    });
    // The first step runs from the event loop, so the window is drawn before any reading starts;
    // the timer id is kept so that cancel and the destructor can stop it.
    step_timer_ = tk_.call({"after", "1", step_command_});
}

// The destructor cancels a pending step so that step_command_ does not fire after the object is
// gone. It destroys the top-level only while the interpreter still has its main window and the
// window still exists, since the owner may already have destroyed it.
FolderAddWindow::~FolderAddWindow() {
    try {
        if (!step_timer_.empty()) {
            tk_.call({"after", "cancel", step_timer_});
        }
        if (tk_.has_main_window() && tk_.call({"winfo", "exists", path_}) == "1") {
            tk_.call({"destroy", path_});
        }
    } catch (...) {
        // The window goes with the interpreter.
    }
}

// Each call registers a new command, keeps it in commands_ and returns its Tcl name for use in a
// -command option.
std::string FolderAddWindow::command(std::function<void()> fn) {
    commands_.push_back(tk_.command([fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& e) {
            log(std::string("[ERROR] ") + e.what());
        }
    }));
    return commands_.back().name();
}

// Before show_songs only the progress frame's button exists, and afterwards only the button row's.
std::string FolderAddWindow::cancel_button() const {
    return ready_ ? path_ + ".buttons.cancel" : path_ + ".progress.cancel";
}

void FolderAddWindow::read_step() {
    // The after call that ran this step has already fired, so its id no longer names anything
    // pending.
    step_timer_.clear();
    // Returns true once the whole folder has been read.
    const bool done = reader_.step(step_budget_);
    tk_.call({progress_label(), "configure", "-text",
              std::to_string(reader_.charts_read()) + "譜面を読みました"});
    // The bar is indeterminate, so stepping it only animates it and shows no fraction.
    tk_.call({path_ + ".progress.bar", "step", "2"});
    if (done) {
        show_songs();
    } else {
        // Scheduling the next step lets Tk redraw the window and handle キャンセル in between.
        step_timer_ = tk_.call({"after", "1", step_command_});
    }
}

void FolderAddWindow::show_songs() {
    std::vector<editor::FoundSong>& songs = reader_.songs();
    // Songs are marked against entries_ before anything is drawn, because reports_text and the ids
    // depend on that mark.
    editor::mark_songs_already_there(songs, entries_);
    tk_.call({"destroy", path_ + ".progress"});

    const std::string summary =
        songs.empty()
            ? reader_.folder() + "：譜面のあるフォルダが見つかりません"
            : reader_.folder() + "：" + std::to_string(songs.size()) + "曲が見つかりました";
    tk_.call({"ttk::label", path_ + ".summary", "-text", summary});
    tk_.call({"grid", path_ + ".summary", "-row", "0", "-column", "0", "-columnspan", "2",
              "-sticky", "w", "-padx", "8", "-pady", "6"});

    const std::vector<std::string> columns = column_names();
    // "-show headings" hides the tree column, so the display column "#1" is the check box column.
    tk_.call({"ttk::treeview", tree(), "-columns", tk::List(columns), "-show", "headings",
              "-selectmode", "browse", "-height", "18", "-yscrollcommand",
              tk::List{path_ + ".yscroll", "set"}, "-xscrollcommand",
              tk::List{path_ + ".xscroll", "set"}});
    tk_.call({"ttk::scrollbar", path_ + ".yscroll", "-orient", "vertical", "-command",
              tk::List{tree(), "yview"}});
    tk_.call({"ttk::scrollbar", path_ + ".xscroll", "-orient", "horizontal", "-command",
              tk::List{tree(), "xview"}});
    const std::vector<std::pair<std::string, std::string>> headings = {
        {"check", ""},         {"folder", "フォルダ"},
        {"title", "タイトル"}, {"artist", "アーティスト"},
        {"genre", "ジャンル"}, {"song_id", "song_id"},
        {"reports", "報告"}};
    // A column named in headings takes its text and width from it: check gets 32, reports 480,
    // song_id 70, and the others 150. The level columns are not listed, so they keep their own
    // names, a width of 44 and a centred anchor.
    for (const std::string& column : columns) {
        std::string heading = column;
        std::string width = "44";
        for (const auto& [name, text] : headings) {
            if (name == column) {
                heading = text;
                width = name == "check"     ? "32"
                        : name == "reports" ? "480"
                        : name == "song_id" ? "70"
                                            : "150";
            }
        }
        tk_.call({tree(), "heading", column, "-text", heading});
        tk_.call({tree(), "column", column, "-width", width, "-stretch", "0", "-anchor",
                  width == "44" || column == "check" ? "center" : "w"});
    }
    // Rows are inserted empty; update_ids_and_button fills in their values at the end.
    for (std::size_t row = 0; row < songs.size(); ++row) {
        tk_.call({tree(), "insert", "", "end", "-id", item_of(row)});
    }
    // Grid rows: 0 holds the summary, 1 the tree and the vertical bar, 2 the horizontal bar, 3 the
    // unreadable list and 4 the buttons. Only row 1 and column 0 grow with the window.
    tk_.call({"grid", tree(), "-row", "1", "-column", "0", "-sticky", "nsew", "-padx",
              tk::List{"8", "0"}});
    tk_.call({"grid", path_ + ".yscroll", "-row", "1", "-column", "1", "-sticky", "ns", "-padx",
              tk::List{"0", "8"}});
    tk_.call({"grid", path_ + ".xscroll", "-row", "2", "-column", "0", "-sticky", "ew", "-padx",
              tk::List{"8", "0"}});
    tk_.call({"grid", "rowconfigure", path_, "1", "-weight", "1"});
    tk_.call({"grid", "columnconfigure", path_, "0", "-weight", "1"});

    const std::vector<std::string>& unreadable = reader_.unreadable();
    if (!unreadable.empty()) {
        std::string text = "読めないフォルダ：";
        // With 8 unreadable folders, 5 are named and "ほか3件" follows.
        for (std::size_t i = 0; i < unreadable.size() && i < kUnreadableShown; ++i) {
            text += "\n" + unreadable[i];
        }
        if (unreadable.size() > kUnreadableShown) {
            text += "\nほか" + std::to_string(unreadable.size() - kUnreadableShown) + "件";
        }
        tk_.call({"ttk::label", path_ + ".unreadable", "-text", text, "-foreground", "#a00000"});
        tk_.call({"grid", path_ + ".unreadable", "-row", "3", "-column", "0", "-columnspan", "2",
                  "-sticky", "w", "-padx", "8", "-pady", tk::List{"6", "0"}});
    }

    const std::string buttons = path_ + ".buttons";
    tk_.call({"ttk::frame", buttons});
    // No -text is set here; update_ids_and_button gives the button its count and its state.
    tk_.call({"ttk::button", add_button(), "-command", command([this] { on_add_(); })});
    tk_.call({"ttk::button", buttons + ".cancel", "-text", "キャンセル", "-command",
              command([this] { cancel(); })});
    // Packed from the right: キャンセル goes in first and stays rightmost, with the add button to its
    // left.
    tk_.call({"pack", buttons + ".cancel", "-side", "right", "-padx", "4"});
    tk_.call({"pack", add_button(), "-side", "right", "-padx", "4"});
    tk_.call({"grid", buttons, "-row", "4", "-column", "0", "-columnspan", "2", "-sticky", "e",
              "-padx", "8", "-pady", "8"});

    // The command takes exactly two arguments, the %x and %y of the release, and returns an empty
    // Tk result.
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            try {
                on_tree_click(args.at(0), args.at(1));
            } catch (const std::exception& e) {
                log(std::string("[ERROR] ") + e.what());
            }
            return std::string();
        },
        2, 2, "x y"));
    tk_.call({"bind", tree(), "<ButtonRelease-1>", tk::List{commands_.back().name(), "%x", "%y"}});
    tk_.call({"bind", tree(), "<KeyPress-space>", command([this] { on_space(); })});
    // The columns together are wider than most screens: the window keeps
    // within the screen and the tree scrolls sideways.
    const int screen_width = std::stoi(tk_.call({"winfo", "screenwidth", path_}));
    tk_.call({"wm", "geometry", path_,
              std::to_string(std::min(kWindowWidth, screen_width - 60)) + "x560"});
    // From here on cancel_button() names the button row's キャンセル.
    ready_ = true;
    update_ids_and_button();
}

std::size_t FolderAddWindow::checked_count() const {
    std::size_t count = 0;
    for (const editor::FoundSong& found : reader_.songs()) {
        count += found.checked ? 1 : 0;
    }
    return count;
}

// cells follows the column_names order; a row with no id gets an empty id cell.
void FolderAddWindow::update_row(std::size_t row, const std::optional<std::string>& id) {
    const editor::FoundSong& found = reader_.songs()[row];
    std::vector<std::string> cells = {found.checked ? kChecked : kUnchecked,
                                      shown_folder(reader_.folder(), found.folder),
                                      found.song.title, found.song.artist, found.song.genre};
    for (const std::optional<int>& level : found.song.levels) {
        // A level with no value shows as an empty cell.
        cells.push_back(level ? std::to_string(*level) : "");
    }
    cells.push_back(id.value_or(""));
    cells.push_back(reports_text(found));
    tk_.call({tree(), "item", item_of(row), "-values", tk::List(cells)});
}

// ids_of_checked is given all the songs at once, so after any toggle every row is redrawn with its
// current id.
void FolderAddWindow::update_ids_and_button() {
    const std::vector<editor::FoundSong>& songs = reader_.songs();
    std::vector<std::optional<std::string>> ids(songs.size());
    try {
        const auto numbers = editor::ids_of_checked(songs, entries_);
        for (std::size_t row = 0; row < songs.size(); ++row) {
            // Rows with no number keep the nullopt default and show no id.
            if (numbers[row]) {
                ids[row] = numbers[row]->text();
            }
        }
    } catch (const std::exception&) {
        // A stored id that is no whole number: no id can be told; adding says why.
        for (std::size_t row = 0; row < songs.size(); ++row) {
            // Only checked rows show "?"; unchecked rows keep an empty id cell.
            if (songs[row].checked) {
                ids[row] = "?";
            }
        }
    }
    for (std::size_t row = 0; row < songs.size(); ++row) {
        update_row(row, ids[row]);
    }
    const std::size_t count = checked_count();
    // With 3 songs checked the button reads "3曲を追加" and is enabled; with none it is disabled.
    tk_.call({add_button(), "configure", "-text", std::to_string(count) + "曲を追加", "-state",
              count == 0 ? "disabled" : "normal"});
}

void FolderAddWindow::toggle(std::size_t row) {
    // at() throws for a row past the end, and the command wrapper that called this logs the error.
    editor::FoundSong& found = reader_.songs().at(row);
    found.checked = !found.checked;
    update_ids_and_button();
}

std::vector<std::string> FolderAddWindow::row_cells(std::size_t row) const {
    std::vector<std::string> cells;
    const std::size_t count = column_names().size();
    for (std::size_t column = 0; column < count; ++column) {
        // Display columns are counted from 1, so column 0 is read as "#1".
        cells.push_back(tk_.call({tree(), "set", item_of(row), "#" + std::to_string(column + 1)}));
    }
    return cells;
}

void FolderAddWindow::on_tree_click(const std::string& x, const std::string& y) {
    // Only a click on the check box column toggles a row.
    if (tk_.call({tree(), "identify", "column", x, y}) != "#1") {
        return;
    }
    const std::string item = tk_.call({tree(), "identify", "row", x, y});
    // A click below the last row identifies no item; only items of the form r<n> are parsed.
    if (item.size() > 1 && item[0] == 'r') {
        toggle(std::stoul(item.substr(1)));
    }
}

void FolderAddWindow::on_space() {
    // Space acts on the focused item, which can differ from the one under the pointer.
    const std::string item = tk_.call({tree(), "focus"});
    if (item.size() > 1 && item[0] == 'r') {
        toggle(std::stoul(item.substr(1)));
    }
}

void FolderAddWindow::cancel() {
    if (!step_timer_.empty()) {
        tk_.call({"after", "cancel", step_timer_});
        step_timer_.clear();
    }
    // The window is hidden rather than destroyed, because this may be running inside one of its
    // own commands.
    tk_.call({"wm", "withdraw", path_});
    on_close_();
}

}  // namespace mde
