#include "app/app.hpp"

#include "app/tkdnd.hpp"
#include "editor/song_list.hpp"
#include "support/log.hpp"
#include "support/tk/typed_characters.hpp"

namespace mde {

App::App(tk::Interp& tk, Dialogs& dialogs, FileOpener& file_opener, bool tk_dnd_available)
    : sort_key(tk, "song_id_asc"),
      search_var(tk, ""),
      status_var(tk, "準備完了"),
      tk_(tk),
      dialogs_(dialogs),
      file_opener_(file_opener),
      dnd_enabled_(tk_dnd_available),
      list_view_(tk, paths.listbox, filtered_indices_,
                 [this](std::string& out, std::size_t position) {
                     if (position < doc_.entries().size()) {
                         editor::append_row_text(out, doc_.entries()[position]);
                     }
                 }),
      form_(tk, paths, form_model_),
      about_window_(tk) {
    tk::take_typed_characters_whole(tk_);  // before any field exists
    tk_.call({"wm", "title", ".", APP_TITLE});
    _build_menu();
    _build_ui();
    const editor::Size screen{std::stoi(tk_.call({"winfo", "screenwidth", "."})),
                              std::stoi(tk_.call({"winfo", "screenheight", "."}))};
    fit_window(screen);
    _restore_window_place(screen);
    _check_dnd();
}

App::~App() {
    // The window's commands call back into this object: take the window and
    // the pending start-up step away with it.
    try {
        if (!startup_timer_.empty()) {
            tk_.call({"after", "cancel", startup_timer_});
        }
        if (!place_timer_.empty()) {
            tk_.call({"after", "cancel", place_timer_});
        }
        if (!reap_timer_.empty()) {
            tk_.call({"after", "cancel", reap_timer_});
        }
        if (tk_.has_main_window()) {
            tk_.call({"destroy", "."});
        }
    } catch (...) {
        // Tk is going away with the window; there is nothing left to tell.
    }
}

// A run without tkdnd leaves one [WARN] line here; a run whose root window has
// it already leaves none, and so does one that takes the platform's own drops.
void App::_check_dnd() {
    if (native_drops_) {
        return;
    }
    try {
        require_tkdnd(tk_);
    } catch (const std::exception& e) {
        log(std::string("[WARN] drag-and-drop library (tkdnd) not available: ") + e.what());
        return;
    }
    if (!dnd_enabled_) {
        dnd_enabled_ = true;
        log("[INFO] drag-and-drop support (tkdnd) is active");
    }
}

std::string App::callback(std::function<void()> fn, tk::Entry entry) {
    commands_.push_back(tk_.command(std::move(fn), entry));
    return commands_.back().name();
}

std::string App::_key_callback(std::function<void()> fn) {
    return callback([this, fn = std::move(fn)] {
        if (tk_.call({"grab", "current"}).empty()) {
            fn();
        }
    });
}

void App::status(std::string_view text) {
    status_var.set(text);
    log("[STATUS] " + std::string(text));
}

void App::cmd_about() {
    about_window_.show();
}

void App::open_log() {
    file_opener_.open(LOG_FILE);
}

}  // namespace mde
