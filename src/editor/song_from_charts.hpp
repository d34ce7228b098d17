// One song made of the charts of its folder: the slot and level of each
// chart, and the title, genre and artist the charts agree on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/chart_slot.hpp"

namespace mde::editor {

// What one chart's header says, as read.
struct ChartFacts {
    std::string file_name;  // its name in the folder, for order and reports
    std::optional<std::string> title, subtitle, genre, artist, player, difficulty, playlevel;
    std::optional<std::string> read_error;  // why it could not be read
};

struct SongFromCharts {
    std::string title, genre, artist;  // empty when no chart gave one
    std::array<std::optional<int>, SLOT_COUNT> levels;
    // What could not be read or placed, one sentence each, for the user.
    std::vector<std::string> reports;
};

// The charts in file-name order take their slots; of two for one slot the
// first takes it. The title is the one all charts with a slot give, else the
// one they give without a trailing bracket, else the lowest slot's; the genre
// and the artist are the ones most of them give, the lowest slot's among
// equals. Without any chart in a slot, every chart that could be read counts.
SongFromCharts song_from_charts(std::vector<ChartFacts> charts);

}  // namespace mde::editor
