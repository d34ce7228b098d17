#include "app/app.hpp"

#include "app/monitors.hpp"
#include "app/scaled_style.hpp"
#include "app/tkdnd.hpp"
#include "editor/song_list.hpp"
#include "editor/text_form.hpp"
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
      list_view_(
          tk, paths.listbox, list_.rows(),
          [this](std::string& out, std::size_t position) {
              if (position < doc_.entries().size()) {
                  editor::append_row_text(out, doc_.entries()[position]);
              }
          },
          [this](std::string& out, std::size_t position) {
              // Rows are made only of entries that are objects.
              if (position < doc_.entries().size()) {
                  const json::Value* artist = doc_.entries()[position].as_object().find("artist");
                  if (artist != nullptr) {
                      editor::append_text_form(out, *artist);
                  }
              }
          }),
      form_(tk, paths, form_model_),
      about_window_(tk) {
    drops_.enabled = tk_dnd_available;
    tk::take_typed_characters_whole(tk_);  // before any field exists
    // Hidden until its size and place are settled (_restore_window_place).
    tk_.call({"wm", "withdraw", "."});
    tk_.call({"wm", "title", ".", APP_TITLE});
    scale_theme_to_display(tk_);
    _build_menu();
    _build_ui();
    _build_keyboard();
    // Sized for the monitor under the pointer, where a first start puts it.
    const std::vector<editor::Area> monitors = monitor_work_areas(tk_);
    const editor::Point pointer = pointer_position(tk_);
    const editor::Area home = editor::area_at(monitors, pointer);
    fit_window({home.width, home.height});
    _restore_window_place(monitors, pointer);
    _check_dnd();
    if (tk_.call({"wm", "state", "."}) == "withdrawn") {
        tk_.call({"wm", "deiconify", "."});
    }
}

App::~App() {
    // The window's commands call back into this object: take the window and
    // the pending start-up step away with it.
    try {
        if (!start_.timer.empty()) {
            tk_.call({"after", "cancel", start_.timer});
        }
        if (!place_.timer.empty()) {
            tk_.call({"after", "cancel", place_.timer});
        }
        if (!tools_.reap_timer.empty()) {
            tk_.call({"after", "cancel", tools_.reap_timer});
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
    if (drops_.native) {
        return;
    }
    try {
        require_tkdnd(tk_);
    } catch (const std::exception& e) {
        log(std::string("[WARN] drag-and-drop library (tkdnd) not available: ") + e.what());
        return;
    }
    if (!drops_.enabled) {
        drops_.enabled = true;
        log("[INFO] drag-and-drop support (tkdnd) is active");
    }
}

std::string App::callback(std::function<void()> fn, tk::Entry entry) {
    commands_.push_back(tk_.command(std::move(fn), entry));
    return commands_.back().name();
}

void App::status(std::string_view text) {
    status_var.set(text);
    log("[STATUS] " + std::string(text));
    // Every command that changes the file or the songs reports here.
    _update_file_state();
}

void App::cmd_about() {
    about_window_.show();
}

void App::open_log() {
    if (const std::optional<std::string> reason = file_opener_.open(LOG_FILE)) {
        log("[WARN] log could not be opened: " + *reason);
        // Shown where it is seen, without a second log line.
        status_var.set("ログを開けませんでした：" + *reason);
    }
}

}  // namespace mde
