// The window of "BMSフォルダから曲を追加": while the chosen folder is read, a
// progress bar with the count of charts read and キャンセル; then the songs
// found, each with a check box, its folder, title, artist, genre, the ten
// levels, the song id it will get and what was reported for it, with
// "N曲を追加" and キャンセル. It changes nothing itself: adding is the
// caller's, through `on_add`.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/song_folder_reader.hpp"
#include "editor/found_songs.hpp"
#include "json/value.hpp"
#include "support/tk/interp.hpp"

namespace mde {

class FolderAddWindow {
  public:
    // How long one reading step may take before the window draws again.
    static constexpr std::chrono::milliseconds kStepBudget{30};

    // Opens the window as `path` (a top-level path such as ".folder_add")
    // and starts reading `folder` in steps from the event loop. `entries`
    // are the database's, for "既にあります" and the song ids; they must
    // outlive the window. `on_add` runs when the user presses "N曲を追加",
    // `on_close` when the window closes without (キャンセル, the close
    // button); either may destroy this object only after it returns.
    FolderAddWindow(tk::Interp& tk, std::string path, std::string folder,
                    const json::Array& entries, std::function<void()> on_add,
                    std::function<void()> on_close,
                    std::chrono::steady_clock::duration step_budget = kStepBudget);
    ~FolderAddWindow();
    FolderAddWindow(const FolderAddWindow&) = delete;
    FolderAddWindow& operator=(const FolderAddWindow&) = delete;

    const std::string& path() const noexcept { return path_; }
    const std::string& folder() const noexcept { return reader_.folder(); }
    // Whether reading is done and the songs are shown.
    bool ready() const noexcept { return ready_; }
    std::vector<editor::FoundSong>& songs() noexcept { return reader_.songs(); }
    const std::vector<std::string>& unreadable() const noexcept { return reader_.unreadable(); }
    std::size_t checked_count() const;

    // The controls, for tests and the caller.
    std::string tree() const { return path_ + ".tree"; }
    std::string add_button() const { return path_ + ".buttons.add"; }
    std::string cancel_button() const;
    std::string progress_label() const { return path_ + ".progress.count"; }

    // Checks or unchecks the song of row `row` (as the check box does).
    void toggle(std::size_t row);
    // The cells of row `row` as the tree shows them.
    std::vector<std::string> row_cells(std::size_t row) const;

  private:
    void read_step();
    void show_songs();
    void update_row(std::size_t row, const std::optional<std::string>& id);
    void update_ids_and_button();
    void on_tree_click(const std::string& x, const std::string& y);
    void on_space();
    void cancel();
    // Runs fn, logging what it lets out: a failure must not end the editor.
    std::string command(std::function<void()> fn);

    tk::Interp& tk_;
    std::string path_;
    const json::Array& entries_;
    std::function<void()> on_add_;
    std::function<void()> on_close_;
    std::chrono::steady_clock::duration step_budget_;
    SongFolderReader reader_;
    bool ready_ = false;
    std::string step_timer_;
    std::vector<tk::Command> commands_;
    tk::Command step_command_;
};

}  // namespace mde
