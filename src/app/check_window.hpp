// The data check's window (ツール → データの検査): not modal, one at a time,
// its size kept in the settings file. A count at the top, one row per
// finding (song_id, title, key, what is wrong) in file order; a double click
// or Enter on a row goes to that song; "再検査" checks again and "足りないキーを
// 補う" fills the keys that entries lack.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editor/database_check.hpp"
#include "support/tk/interp.hpp"

namespace mde {

class CheckWindow {
  public:
    // What the window asks of the editor. `command` registers a callback as a
    // Tcl command under the editor's failure policy and gives its name.
    struct Hooks {
        std::function<std::string(std::function<void()>)> command;
        std::function<std::vector<editor::Finding>()> check;
        std::function<void(const editor::Finding&)> go_to;
        std::function<void()> fill_missing_keys;
    };

    // The most rows shown: a database with a finding in every song still
    // opens the window at once; the count tells how many there are.
    static constexpr std::size_t kShownRows = 1000;

    CheckWindow(tk::Interp& tk, std::string path, Hooks hooks);
    ~CheckWindow();
    CheckWindow(const CheckWindow&) = delete;
    CheckWindow& operator=(const CheckWindow&) = delete;

    // Shows the window, built anew when it is closed, raised when it is
    // open, with the findings checked afresh.
    void open();
    bool is_open() const;
    // Checks again and shows the findings; nothing when the window is closed.
    void recheck();
    void close();

    const std::string& path() const noexcept { return path_; }
    std::string tree() const { return path_ + ".tree"; }
    std::string count_label() const { return path_ + ".count"; }
    std::string recheck_button() const { return path_ + ".bar.recheck"; }
    std::string fill_button() const { return path_ + ".bar.fill"; }
    const std::vector<editor::Finding>& findings() const noexcept { return findings_; }
    // Goes to the finding of the tree's selected row (what a double click and
    // Enter do).
    void activate_selected();

  private:
    void build();
    void show(std::vector<editor::Finding> findings);
    void size_changed(const std::string& widget, const std::string& width,
                      const std::string& height);
    void save_size();

    tk::Interp& tk_;
    std::string path_;
    Hooks hooks_;
    std::vector<editor::Finding> findings_;
    std::vector<tk::Command> commands_;
    // The window's commands, made once for every window built.
    std::string close_command_;
    std::string recheck_command_;
    std::string fill_command_;
    std::string activate_command_;
    std::string save_command_;
    std::string size_;        // "WxH" as last seen
    std::string saved_size_;  // as last written
    std::string save_timer_;
};

}  // namespace mde
