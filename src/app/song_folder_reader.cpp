/*
 * Walks the chosen folder and turns each folder's charts into a song, one step at a time.
 * take_folder reads a folder's listing and keeps the names the drop area takes. read_next_chart
 * then reads those names one by one, and after the last one it adds the folder's song. step
 * switches between the two until its time is up.
 */
#include "app/song_folder_reader.hpp"

#include <utility>

#include "bms/bms_header.hpp"
#include "editor/dropped_paths.hpp"
#include "support/paths.hpp"

namespace mde {

SongFolderReader::SongFolderReader(std::string folder)
    : folder_(std::move(folder)), walk_(folder_) {}

bool SongFolderReader::take_folder() {
    WalkedFolder walked;
    if (walk_done_ || !walk_.next(walked)) {
        return false;
    }
    const bool first = std::exchange(first_folder_, false);
    for (std::string& name : walked.files) {
        if (editor::drop_area_takes(name)) {
            current_charts_.push_back(std::move(name));
        }
    }
    current_path_ = std::move(walked.path);
    next_chart_ = 0;
    // A chosen folder with charts is the song: nothing below it is looked at.
    walk_done_ = first && !current_charts_.empty();
    return true;
}

void SongFolderReader::read_next_chart() {
    // Precondition: current_charts_ still has a chart that has not been read.
    const std::string& name = current_charts_[next_chart_++];
    const BmsHeader header =
        read_chart_header(path_to_utf8(path_from_utf8(current_path_) / path_from_utf8(name)));
    editor::ChartFacts facts;
    facts.file_name = name;
    facts.title = header.title;
    facts.subtitle = header.subtitle;
    facts.genre = header.genre;
    facts.artist = header.artist;
    facts.player = header.player;
    facts.difficulty = header.difficulty;
    facts.playlevel = header.playlevel;
    if (!header.read_ok) {
        facts.read_error = header.error;
    }
    current_facts_.push_back(std::move(facts));
    ++charts_read_;
    // With three charts, the third read builds the song, and clearing the list sends the next step
    // back to take_folder.
    if (next_chart_ == current_charts_.size()) {
        editor::FoundSong found;
        found.folder = current_path_;
        found.song = editor::song_from_charts(std::move(current_facts_));
        songs_.push_back(std::move(found));
        current_facts_.clear();
        current_charts_.clear();
    }
}

bool SongFolderReader::step(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    // Because this is a do-while, a zero budget still reads one chart or one folder.
    do {
        if (!current_charts_.empty()) {
            read_next_chart();
        } else if (!take_folder()) {
            done_ = true;
            break;
        }
    } while (std::chrono::steady_clock::now() < until);
    return done_;
}

SongFolderReader read_song_folder(const std::string& folder) {
    SongFolderReader reader(folder);
    // The hour is only a budget for a single step; the loop keeps going until done.
    while (!reader.step(std::chrono::hours(1))) {
    }
    return reader;
}

}  // namespace mde
