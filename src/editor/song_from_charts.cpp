/*
 * Turns the header facts of one folder's charts into one song. The charts are sorted by file name,
 * each readable chart is given a slot by chart_slot(), and its #PLAYLEVEL is read into that slot's
 * level. Every chart that is skipped leaves a sentence in the reports. The charts that hold a
 * slot, or every readable chart when none does, then give the title, genre and artist through the
 * helpers in the unnamed namespace. The slot table points into the sorted vector, so that vector
 * must not change after the sort.
 */
#include "editor/song_from_charts.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "database/song_entry.hpp"

namespace mde::editor {

namespace {

// The charts whose texts make the song's, lowest slot first.
std::vector<const ChartFacts*> texts_from(const std::vector<ChartFacts>& charts,
                                          const std::array<const ChartFacts*, SLOT_COUNT>& slots) {
    std::vector<const ChartFacts*> chosen;
    // Slots are walked in index order, so the chosen charts stand lowest slot first, and empty
    // slots are skipped.
    for (const ChartFacts* chart : slots) {
        if (chart != nullptr) {
            chosen.push_back(chart);
        }
    }
    // No chart took a slot, so every readable chart counts, in the file-name order
    // song_from_charts() sorted them into.
    if (chosen.empty()) {
        for (const ChartFacts& chart : charts) {
            if (!chart.read_error) {
                chosen.push_back(&chart);
            }
        }
    }
    return chosen;
}

std::string merged_title(const std::vector<const ChartFacts*>& charts) {
    std::vector<std::string_view> titles;
    for (const ChartFacts* chart : charts) {
        if (chart->title) {
            titles.push_back(*chart->title);
        }
    }
    if (titles.empty()) {
        return {};
    }
    const auto all_equal = [](const std::vector<std::string_view>& texts) {
        return std::all_of(texts.begin(), texts.end(),
                           [&](std::string_view text) { return text == texts.front(); });
    };
    if (all_equal(titles)) {
        return std::string(titles.front());
    }
    // Titles that differ only by the bracket trailing_bracket() finds at their end give their
    // shared stem.
    std::vector<std::string_view> stems;
    for (std::string_view title : titles) {
        const std::optional<TrailingBracket> bracket = trailing_bracket(title);
        stems.push_back(bracket ? bracket->stem : title);
    }
    if (all_equal(stems)) {
        return std::string(stems.front());
    }
    // With no agreement, the first chosen chart's title is used, which is the lowest slot's when
    // any slot was taken.
    return std::string(titles.front());
}

// The text most charts give; among equals the one a lower slot gives.
std::string most_given(const std::vector<const ChartFacts*>& charts,
                       std::optional<std::string> ChartFacts::*member) {
    std::map<std::string_view, std::size_t> counts;
    std::vector<std::string_view> first_seen;
    for (const ChartFacts* chart : charts) {
        const std::optional<std::string>& text = chart->*member;
        // The post-increment is zero only the first time a text is seen, so first_seen lists each
        // distinct text once, in chart order.
        if (text && counts[*text]++ == 0) {
            first_seen.push_back(*text);
        }
    }
    std::string_view best;
    std::size_t best_count = 0;
    // The strict > keeps the earlier text on a tie: with counts Pop 2 and Rock 2 and Pop seen
    // first, the result is Pop.
    for (std::string_view text : first_seen) {
        if (counts[text] > best_count) {
            best = text;
            best_count = counts[text];
        }
    }
    // When no chart gave the member, best stays an empty view and the result is empty.
    return std::string(best);
}

}  // namespace

SongFromCharts song_from_charts(std::vector<ChartFacts> charts) {
    // stable_sort keeps charts with equal file names in their given order, so the first of them
    // still takes a shared slot.
    std::stable_sort(charts.begin(), charts.end(), [](const ChartFacts& a, const ChartFacts& b) {
        return a.file_name < b.file_name;
    });
    SongFromCharts song;
    std::array<const ChartFacts*, SLOT_COUNT> slots{};
    for (const ChartFacts& chart : charts) {
        const std::string name = chart.file_name + ": ";
        if (chart.read_error) {
            song.reports.push_back(name + "読めません（" + *chart.read_error + "）");
            continue;
        }
        const ChartSlot where =
            chart_slot(chart.player, chart.difficulty, chart.title, chart.subtitle);
        if (!where.slot) {
            song.reports.push_back(name + "どの譜面か分かりません（" + where.why_none + "）");
            continue;
        }
        const std::string slot_name(CHART_PREFIXES[*where.slot]);
        // A slot that is already held keeps its first holder, and the later chart is only
        // reported.
        if (const ChartFacts* holder = slots[*where.slot]) {
            song.reports.push_back(name + slot_name + " は " + holder->file_name +
                                   " が先に取りました");
            continue;
        }
        // This pointer stays valid because `charts` is not changed again after the sort.
        slots[*where.slot] = &chart;
        if (!chart.playlevel) {
            song.reports.push_back(name + slot_name + " の #PLAYLEVEL がありません");
        } else if (const std::optional<int> level = level_from_text(*chart.playlevel)) {
            song.levels[*where.slot] = level;
        } else {
            song.reports.push_back(name + slot_name + " の #PLAYLEVEL " + *chart.playlevel +
                                   " は 0〜99 の整数ではありません");
        }
    }
    const std::vector<const ChartFacts*> chosen = texts_from(charts, slots);
    song.title = merged_title(chosen);
    song.genre = most_given(chosen, &ChartFacts::genre);
    song.artist = most_given(chosen, &ChartFacts::artist);
    if (song.title.empty()) {
        song.reports.push_back("タイトルがありません");
    }
    if (song.genre.empty()) {
        song.reports.push_back("ジャンルがありません");
    }
    if (song.artist.empty()) {
        song.reports.push_back("アーティストがありません");
    }
    // This report is added for every song, because nothing here fills bga_filename.
    song.reports.push_back("bga_filename が空です");
    return song;
}

}  // namespace mde::editor
