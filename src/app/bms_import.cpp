// Filling the form's title, genre and artist from a BMS chart: picked in a
// dialog or dropped on one of the two drop targets. An import changes only
// the form; a save of the form takes it into the database.
#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/native_drop_backend.hpp"
#include "app/tkdnd_drop_backend.hpp"
#include "bms/bms_header.hpp"
#include "editor/dropped_paths.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

// Whether a dropped path names a file or folder; one that cannot even be
// checked counts as missing, with a line that says why.
bool exists_or_logged(const std::string& path) {
    try {
        return path_exists(path);
    } catch (const std::exception& e) {
        log(std::string("[WARN] dropped path cannot be checked: ") + e.what());
        return false;
    }
}

}  // namespace

void App::_build_bms_drop_area() {
    // The box is 40 widths of "0" wide: its text wraps inside it, at every
    // scale, and the box keeps at least its 4 lines.
    constexpr int kBoxCharacters = 40;
    const std::string font = tk_.call({paths.frame_bms_drop, "cget", "-font"});
    const int zero_width = std::stoi(tk_.call({"font", "measure", font, "0"}));
    tk_.call({paths.frame_bms_drop, "configure", "-wraplength",
              std::to_string(kBoxCharacters * zero_width), "-justify", "center"});
    tk_.call(
        {"bind", paths.frame_bms_drop, "<ButtonPress-1>", callback([this] { _bms_pick_file(); })});
    // The platform's own drops where it has them (Windows), else tkdnd's.
    std::unique_ptr<DropBackend> backend = native_drop_backend(tk_);
    drops_.native = backend != nullptr;
    if (drops_.native) {
        drops_.enabled = true;
    } else if (drops_.enabled) {
        backend = std::make_unique<TkdndDropBackend>(tk_);
    }
    drops_.targets = std::make_unique<DropTargets>(tk_, std::move(backend));
    if (!drops_.targets->available()) {
        return;
    }
    try {
        drops_.targets->add(paths.frame_bms_drop, [this](const std::vector<std::string>& dropped) {
            _bms_handle_drop(dropped);
        });
    } catch (const std::exception& e) {
        // The area still works by click.
        log(std::string("[WARN] the BMS drop area takes no drops: ") + e.what());
    }
}

void App::enable_dnd_if_possible() noexcept {
    try {
        if (!drops_.enabled) {
            return;
        }
        if (!drops_.targets->available()) {
            // tkdnd was found only after the window was built.
            drops_.targets =
                std::make_unique<DropTargets>(tk_, std::make_unique<TkdndDropBackend>(tk_));
        }
        drops_.targets->add(paths.dnd_label, [this](const std::vector<std::string>& dropped) {
            on_drop_files(dropped);
        });
        tk_.call({paths.dnd_label, "configure", "-text", ".bms をドラッグ＆ドロップ（有効）"});
        log("[INFO] " + drops_.targets->mechanism() + ": enabled");
    } catch (const std::exception& e) {
        // Without drops the label keeps saying so.
        log(std::string("[WARN] the drop-hint label takes no drops: ") + e.what());
    } catch (...) {
        log("[WARN] the drop-hint label takes no drops");
    }
}

void App::_bms_pick_file() {
    const std::optional<std::string> path = dialogs_.ask_open_path(
        "BMS / BME / BML を選択", {{"BMS/BME/BML", "*.bms *.bme *.bml"}, {"すべて", "*.*"}});
    if (path) {
        _bms_apply_file(*path);
    }
}

// A database among the dropped files is opened as one, after the
// unsaved-changes question; whichever the drop names first, a database or a
// chart, is taken.
void App::_bms_handle_drop(const std::vector<std::string>& dropped) {
    for (const std::string& path : dropped) {
        if (editor::is_database_path(path)) {
            open_recent(path);
            return;
        }
        if (editor::drop_area_takes(path)) {
            _bms_apply_file(path);
            return;
        }
    }
    _drop_folder(dropped);
}

void App::on_drop_files(const std::vector<std::string>& dropped) {
    for (const std::string& path : dropped) {
        if (editor::is_database_path(path)) {
            open_recent(path);
            return;
        }
        if (editor::hint_label_takes(path) && exists_or_logged(path)) {
            apply_bms(path);
            return;
        }
    }
    _drop_folder(dropped);
}

void App::_fill_from_bms(const BmsHeader& header, const std::string* warn_path) {
    form_model_.import_chart(header.title, header.genre, header.artist);
    form_.show();
    if (warn_path == nullptr) {
        return;
    }
    const std::pair<const std::optional<std::string>&, const char*> values[] = {
        {header.title, "TITLE"}, {header.genre, "GENRE"}, {header.artist, "ARTIST"}};
    for (const auto& [value, name] : values) {
        if (!value) {
            log(std::string("[WARN] BMS ") + name + " not found: " + *warn_path);
        }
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
