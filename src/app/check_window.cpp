/*
 * Runs the data check's window on the Tk interpreter. The constructor registers every Tcl command
 * the window uses once, so each time build() recreates the toplevel after a close it binds the
 * same command names. open() builds when needed, and show() then refills the tree from
 * hooks_.check(). Each row's id is its index in findings_, which activate_selected() maps back to
 * a finding for hooks_.go_to. Size changes from <Configure> are held back by a Tk after timer and
 * written by save_size(), which close() also calls; saved_size_ keeps a size that has not changed
 * from being written again.
 */
#include "app/check_window.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "database/settings.hpp"
#include "editor/window_geometry.hpp"
#include "support/log.hpp"
#include "support/tk/text.hpp"

namespace mde {

namespace {

// The geometry used when the settings hold no size, or hold one that fails is_size.
constexpr const char* kDefaultSize = "860x420";
// Milliseconds passed to Tk's after: dragging a border sends many <Configure> events, and the size
// is written only once 500 ms pass with no further change.
constexpr const char* kSaveDelayMs = "500";

// Past kShownRows a note is added, e.g. 1500 findings gives the count 1500 followed by the note
// that the first 1000 are shown.
std::string count_text(std::size_t findings) {
    if (findings == 0) {
        return "確認が必要な項目はありません";
    }
    std::string text = "確認が必要な項目：" + std::to_string(findings) + " 件";
    if (findings > CheckWindow::kShownRows) {
        text += "（最初の " + std::to_string(CheckWindow::kShownRows) + " 件を表示）";
    }
    return text;
}

// "WxH" with both whole numbers from 1 up.
bool is_size(const std::string& text) {
    const std::size_t x = text.find('x');
    // Rejects a missing x and an empty width or height, e.g. "x420" and "860x".
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) {
        return false;
    }
    // Every character but the first x must be a digit, so "8x6x4", a sign or a space fails.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != x && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    // The whole text stays under 12 characters, so width and height together have at most 10
    // digits.
    return text.size() < 12;
}

}  // namespace

CheckWindow::CheckWindow(tk::Interp& tk, std::string path, Hooks hooks)
    : tk_(tk), path_(std::move(path)), hooks_(std::move(hooks)) {
    // Made once: every window built later names the same commands.
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            // Any exception from size_changed is logged here and not passed on into Tk; the
            // command still returns an empty result.
            try {
                size_changed(args.at(0), args.at(1), args.at(2));
            } catch (const std::exception& e) {
                log(std::string("[ERROR] ") + e.what());
            }
            return std::string();
        },
        3, 3, "widget width height"));
    // These names come from hooks_.command, so the callbacks run under the editor's failure
    // policy; each one captures this.
    close_command_ = hooks_.command([this] { close(); });
    recheck_command_ = hooks_.command([this] { recheck(); });
    fill_command_ = hooks_.command([this] { hooks_.fill_missing_keys(); });
    activate_command_ = hooks_.command([this] { activate_selected(); });
    // The timer has fired, so its id is cleared first: the destructor and size_changed then never
    // cancel an id that is already spent.
    save_command_ = hooks_.command([this] {
        save_timer_.clear();
        save_size();
    });
}

CheckWindow::~CheckWindow() {
    try {
        // A pending save is cancelled so the command cannot fire after this object is gone.
        if (!save_timer_.empty()) {
            tk_.call({"after", "cancel", save_timer_});
        }
        // has_main_window is checked first, because is_open asks Tk through winfo.
        if (tk_.has_main_window() && is_open()) {
            tk_.call({"destroy", path_});
        }
    } catch (...) {
        // The interpreter is going as well.
    }
}

bool CheckWindow::is_open() const {
    return tk_.call({"winfo", "exists", path_}) == "1";
}

void CheckWindow::open() {
    if (!is_open()) {
        build();
    }
    tk_.call({"wm", "deiconify", path_});
    tk_.call({"raise", path_});
    // Findings are checked again on every open, so a raised window shows the entries as they are
    // now.
    show(hooks_.check());
    tk_.call({"focus", tree()});
}

void CheckWindow::recheck() {
    if (is_open()) {
        show(hooks_.check());
    }
}

void CheckWindow::close() {
    if (is_open()) {
        // Saved before the destroy, from the last size <Configure> reported; a timer still pending
        // later finds size_ equal to saved_size_ and writes nothing.
        save_size();
        tk_.call({"destroy", path_});
    }
}

void CheckWindow::build() {
    const std::string& top = path_;
    tk_.call({"toplevel", top});
    tk_.call({"wm", "title", top, "データの検査"});
    std::string size = kDefaultSize;
    if (std::optional<std::string> saved = configured_check_window_size()) {
        // A malformed saved value is logged and the default size is used instead.
        if (is_size(*saved)) {
            size = *saved;
        } else {
            log("[WARN] config load failed: check_window_size \"" + *saved + "\" is not WxH");
        }
    }
    tk_.call({"wm", "geometry", top, size});
    // Both take the applied size, so a first <Configure> that reports this same size schedules no
    // save.
    size_ = size;
    saved_size_ = size;
    // Closing from the window manager goes through close(), so the size is saved.
    tk_.call({"wm", "protocol", top, "WM_DELETE_WINDOW", close_command_});

    tk_.call({"ttk::label", count_label(), "-anchor", "w"});
    tk_.call({"pack", count_label(), "-side", "top", "-fill", "x", "-padx",
              editor::scaled_distance(8), "-pady", editor::scaled_distance(6)});

    const std::string bar = top + ".bar";
    tk_.call({"ttk::frame", bar});
    tk_.call({"pack", bar, "-side", "bottom", "-fill", "x", "-padx", editor::scaled_distance(8),
              "-pady", editor::scaled_distance(6)});
    tk_.call({"ttk::button", recheck_button(), "-text", "再検査", "-command", recheck_command_});
    tk_.call(
        {"ttk::button", fill_button(), "-text", "足りないキーを補う", "-command", fill_command_});
    tk_.call({"ttk::button", bar + ".close", "-text", "閉じる", "-command", close_command_});
    tk_.call({"pack", recheck_button(), "-side", "left"});
    tk_.call({"pack", fill_button(), "-side", "left", "-padx", editor::scaled_distance(8)});
    tk_.call({"pack", bar + ".close", "-side", "right"});

    const std::string frame = top + ".list";
    const std::string scroll = frame + ".scroll";
    tk_.call({"ttk::frame", frame});
    tk_.call({"pack", frame, "-side", "top", "-fill", "both", "-expand", "1", "-padx",
              editor::scaled_distance(8)});
    tk_.call({"ttk::treeview", tree(), "-columns", tk::List{"song_id", "title", "key", "problem"},
              "-show", "headings", "-selectmode", "browse", "-yscrollcommand",
              tk::List{scroll, "set"}});
    tk_.call(
        {"ttk::scrollbar", scroll, "-orient", "vertical", "-command", tk::List{tree(), "yview"}});
    const std::pair<const char*, const char*> columns[] = {
        {"song_id", "90"}, {"title", "200"}, {"key", "120"}, {"problem", "420"}};
    const char* headings[] = {"song_id", "title", "キー", "問題"};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        tk_.call({tree(), "heading", columns[i].first, "-text", headings[i], "-anchor", "w"});
        tk_.call({tree(), "column", columns[i].first, "-width", columns[i].second, "-stretch",
                  i + 1 == std::size(columns) ? "1" : "0"});
    }
    tk_.call({"pack", scroll, "-side", "right", "-fill", "y"});
    tk_.call({"pack", tree(), "-side", "left", "-fill", "both", "-expand", "1"});
    const std::string& activate = activate_command_;
    tk_.call({"bind", tree(), "<Double-1>", activate});
    tk_.call({"bind", tree(), "<Return>", activate});
    tk_.call({"bind", tree(), "<KP_Enter>", activate});
    // The toplevel's tag is on every control inside it: the handler keeps
    // the toplevel's own size changes.
    tk_.call({"bind", top, "<Configure>", tk::List{commands_.front().name(), "%W", "%w", "%h"}});
}

void CheckWindow::show(std::vector<editor::Finding> findings) {
    findings_ = std::move(findings);
    tk_.call({count_label(), "configure", "-text", count_text(findings_.size())});
    // All existing rows are deleted in one call by passing the root item's children as a list.
    tk_.call({tree(), "delete", tk::List(tk::split_list(tk_.call({tree(), "children", ""})))});
    // findings_ keeps every finding; only the first kShownRows become rows.
    const std::size_t shown = std::min(findings_.size(), kShownRows);
    for (std::size_t i = 0; i < shown; ++i) {
        const editor::Finding& finding = findings_[i];
        // The row id is the finding's index, which activate_selected reads back.
        tk_.call({tree(), "insert", "", "end", "-id", std::to_string(i), "-values",
                  tk::List{finding.song_id, finding.title, finding.key, finding.message}});
    }
    // The first row is selected and focused, so Enter acts at once without a click.
    if (shown > 0) {
        tk_.call({tree(), "selection", "set", "0"});
        tk_.call({tree(), "focus", "0"});
    }
}

void CheckWindow::activate_selected() {
    const std::vector<std::string> selected = tk::split_list(tk_.call({tree(), "selection"}));
    if (selected.empty()) {
        return;
    }
    // Row ids are the decimal indexes given in show, so the id leads straight back to findings_.
    const std::size_t index = std::stoul(selected.front());
    if (index < findings_.size()) {
        hooks_.go_to(findings_[index]);
    }
}

void CheckWindow::size_changed(const std::string& widget, const std::string& width,
                               const std::string& height) {
    // The binding is on the toplevel's tag, so the event also arrives for the widgets inside it;
    // only the toplevel's own path counts.
    if (widget != path_) {
        return;
    }
    size_ = width + "x" + height;
    // A size equal to the one last written schedules no save.
    if (size_ == saved_size_) {
        return;
    }
    // Restarting the timer on each change means only a size held for 500 ms is written.
    if (!save_timer_.empty()) {
        tk_.call({"after", "cancel", save_timer_});
    }
    save_timer_ = tk_.call({"after", kSaveDelayMs, save_command_});
}

void CheckWindow::save_size() {
    // is_size keeps a malformed size out of the settings, and nothing is written when the size has
    // not changed.
    if (size_ != saved_size_ && is_size(size_)) {
        saved_size_ = size_;
        remember_check_window_size(size_);
    }
}

}  // namespace mde
