// Reading the songs of a chosen folder, a few charts at a time, so that the
// window can draw and show the progress between the steps. No window here.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/found_songs.hpp"
#include "editor/song_from_charts.hpp"
#include "support/folder_walk.hpp"

namespace mde {

// The chosen folder is one song when it holds charts itself; otherwise
// every folder below it that holds charts is one song, in the walk's order.
class SongFolderReader {
  public:
    explicit SongFolderReader(std::string folder);

    // Reads on, a chart or a folder's list at a time, until `budget` has
    // passed (at least one of them);
    // true when everything is read.
    bool step(std::chrono::steady_clock::duration budget);
    bool done() const noexcept { return done_; }

    std::size_t charts_read() const noexcept { return charts_read_; }
    const std::string& folder() const noexcept { return folder_; }
    // The songs read so far, in order.
    std::vector<editor::FoundSong>& songs() noexcept { return songs_; }
    const std::vector<editor::FoundSong>& songs() const noexcept { return songs_; }
    // The folders that could not be listed, with the reason.
    const std::vector<std::string>& unreadable() const noexcept { return walk_.unreadable(); }

  private:
    // Takes the next folder of the walk, with its charts to read; false when
    // the walk is done.
    bool take_folder();
    void read_next_chart();

    std::string folder_;
    FolderWalk walk_;
    bool first_folder_ = true;
    bool walk_done_ = false;
    bool done_ = false;
    std::string current_path_;
    std::vector<std::string> current_charts_;
    std::size_t next_chart_ = 0;
    std::vector<editor::ChartFacts> current_facts_;
    std::size_t charts_read_ = 0;
    std::vector<editor::FoundSong> songs_;
};

// Reads the folder to its end in one go.
SongFolderReader read_song_folder(const std::string& folder);

}  // namespace mde
