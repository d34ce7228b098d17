// Filling the form's title, genre and artist from a BMS chart: picked in a
// dialog or dropped on one of the two drop targets. An import changes only
// the form; a save of the form takes it into the database.
#include <string>
#include <vector>

#include "app/app.hpp"
#include "bms/bms_header.hpp"
#include "editor/unicode_text.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"
#include "support/tk/text.hpp"
#include "support/utf8.hpp"

namespace mde {

namespace {

// tkdnd on X11 hands over a path's UTF-8 bytes as one character each. A path
// whose characters all fit in a byte and whose bytes then read as UTF-8 is
// turned back; any other path stays as it came.
std::string repaired_path(const std::string& path) {
    std::string bytes;
    bool any_high = false;
    for (std::size_t at = 0; at < path.size();) {
        const UChar32 c = editor::next_code_point(path, at);
        if (c < 0 || c > 0xFF) {
            return path;
        }
        any_high = any_high || c >= 0x80;
        bytes += static_cast<char>(c);
    }
    if (!any_high) {
        return path;
    }
    return is_utf8(bytes) ? bytes : path;
}

// The dropped paths in the drop's order, split as Tcl splits a list, so a
// path with blanks arrives whole. A text that is no list gives none.
std::vector<std::string> dropped_paths(const std::string& data) {
    std::vector<std::string> paths;
    try {
        paths = tk::split_list(data);
    } catch (const std::exception&) {
        return {};
    }
    for (std::string& path : paths) {
        path = repaired_path(path);
    }
    return paths;
}

bool is_within(const std::string& widget, const std::string& target) {
    return widget == target || widget.starts_with(target + ".");
}

bool has_extension(const std::string& path, std::initializer_list<std::string_view> extensions) {
    const std::string lowered = editor::lower_case(path);
    for (std::string_view extension : extensions) {
        if (lowered.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

bool exists_quietly(const std::string& path) {
    try {
        return path_exists(path);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string App::_drop_callback(std::function<void(const std::string&)> fn) {
    commands_.push_back(tk_.command(
        [this, fn = std::move(fn)](const std::vector<std::string>& args) {
            try {
                fn(args.front());
            } catch (const std::exception& e) {
                log(std::string("[ERROR] ") + e.what());
            }
            // tkdnd takes the result as the action the drop performed.
            return std::string("copy");
        },
        1, 1, "data"));
    return commands_.back().name();
}

void App::_build_bms_drop_area() {
    tk_.call({"bind", frame_bms_drop, "<ButtonPress-1>", callback([this] { _bms_pick_file(); })});
    if (!dnd_enabled_) {
        return;
    }
    try {
        _build_drop_router();
        tk_.call({"tkdnd::drop_target", "register", frame_bms_drop, "DND_Files"});
        tk_.call(
            {"bind", frame_bms_drop, "<<Drop:DND_Files>>",
             tk::List{_drop_callback([this](const std::string& data) { _bms_handle_drop(data); }),
                      "%D"}});
    } catch (const std::exception&) {
        // The area still works by click.
    }
}

// tkdnd on X11 may hand a drop to the main window instead of the control
// under the pointer. The main window is then a drop target too, and sends
// each drop on to the control where it happened, by the last position the
// drag reported; over no control that takes drops, the drop is refused.
void App::_build_drop_router() {
    tk_.call({"tkdnd::drop_target", "register", ".", "DND_Files"});
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            try {
                drop_point_ = {std::stoi(args[0]), std::stoi(args[1])};
                return std::string(_drop_handler_at(drop_point_) ? "copy" : "refuse_drop");
            } catch (const std::exception&) {
                return std::string("refuse_drop");
            }
        },
        2, 2, "rootX rootY"));
    tk_.call({"bind", ".", "<<DropPosition>>", tk::List{commands_.back().name(), "%X", "%Y"}});
    tk_.call({"bind", ".", "<<Drop:DND_Files>>",
              tk::List{_drop_callback([this](const std::string& data) {
                           if (auto handler = _drop_handler_at(drop_point_)) {
                               (this->*handler)(data);
                           }
                       }),
                       "%D"}});
}

App::DropHandler App::_drop_handler_at(std::pair<int, int> point) {
    const std::string widget = tk_.call(
        {"winfo", "containing", std::to_string(point.first), std::to_string(point.second)});
    if (is_within(widget, frame_bms_drop)) {
        return &App::_bms_handle_drop;
    }
    if (hint_label_takes_drops_ && is_within(widget, dnd_label)) {
        return &App::on_drop_files;
    }
    return nullptr;
}

void App::enable_dnd_if_possible() noexcept {
    try {
        if (!dnd_enabled_) {
            return;
        }
        tk_.call({"tkdnd::drop_target", "register", dnd_label, "DND_Files"});
        tk_.call({"bind", dnd_label, "<<Drop:DND_Files>>",
                  tk::List{_drop_callback([this](const std::string& data) { on_drop_files(data); }),
                           "%D"}});
        hint_label_takes_drops_ = true;
        tk_.call({dnd_label, "configure", "-text", ".bms をドラッグ＆ドロップ（有効）"});
        log("[INFO] tkdnd: enabled");
    } catch (...) {
        // Without drops the label keeps saying so.
    }
}

void App::_bms_pick_file() {
    const std::optional<std::string> path = dialogs_.ask_open_path(
        "BMS / BME / BML を選択", {{"BMS/BME/BML", "*.bms *.bme *.bml"}, {"すべて", "*.*"}});
    if (path) {
        _bms_apply_file(*path);
    }
}

void App::_bms_handle_drop(const std::string& data) {
    for (const std::string& path : dropped_paths(data)) {
        if (has_extension(path, {".bms", ".bme", ".bml"})) {
            _bms_apply_file(path);
            return;
        }
    }
}

void App::on_drop_files(const std::string& data) {
    for (const std::string& path : dropped_paths(data)) {
        if (has_extension(path, {".bms"}) && exists_quietly(path)) {
            apply_bms(path);
            return;
        }
    }
}

void App::_fill_from_bms(const BmsHeader& header, const std::string* warn_path) {
    if (header.title) {
        form_var("title").set(*header.title);
        form_var("title_ascii").set(*header.title);
    } else if (warn_path != nullptr) {
        log("[WARN] BMS TITLE not found: " + *warn_path);
    }
    if (header.genre) {
        form_var("genre").set(*header.genre);
    } else if (warn_path != nullptr) {
        log("[WARN] BMS GENRE not found: " + *warn_path);
    }
    if (header.artist) {
        form_var("artist").set(*header.artist);
    } else if (warn_path != nullptr) {
        log("[WARN] BMS ARTIST not found: " + *warn_path);
    }
}

void App::_bms_apply_file(const std::string& path) {
    const BmsHeader header = parse_bms_header(path);
    _fill_from_bms(header, nullptr);
    const std::string name(base_name(path));
    status(header.read_ok ? "BMS情報を読み込みました：" + name
                          : "BMSの読み込みに失敗しました：" + name);
}

void App::apply_bms(const std::string& path) {
    const BmsHeader header = parse_bms_header(path);
    _fill_from_bms(header, &path);
    status(header.read_ok ? std::string("BMSからタイトル/ジャンル/アーティストを取り込みました")
                          : "BMSの読み込みに失敗しました：" + std::string(base_name(path)));
}

}  // namespace mde
