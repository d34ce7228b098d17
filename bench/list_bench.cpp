// list_positions (the song list's search and sort) on generated databases of
// 10,000 and 100,000 songs; and ListedOrder, which the window asks at every
// keystroke in the search field, with the database's order kept from the
// keystroke before; and the match texts that ListedOrder keeps, made once.
//
//   build/bench-editor/bench/list_bench [--data-dir=DIR] [benchmark flags]
//
// The databases are generated on first use (see generated_database.hpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "benchmark_main.hpp"
#include "database/database_file.hpp"
#include "editor/match_texts.hpp"
#include "editor/song_list.hpp"
#include "generated_database.hpp"

namespace {

// Read once per size, kept for every benchmark of that size.
const json::Array& entries(std::size_t songs) {
    static std::map<std::size_t, json::Value> databases;
    auto found = databases.find(songs);
    if (found == databases.end()) {
        const auto file = mde::bench::generated_database(songs);
        found = databases.emplace(songs, mde::read_json(file.string())).first;
    }
    return found->second.as_object().at("data").as_array();
}

void run(benchmark::State& state, std::string_view search, std::string_view sort_key) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        auto positions = mde::editor::list_positions(data, search, sort_key);
        rows = positions.size();
        benchmark::DoNotOptimize(positions);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["rows"] = static_cast<double>(rows);
}

void kept(benchmark::State& state, std::string_view search, std::string_view sort_key) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    mde::editor::ListedOrder order;
    std::size_t rows = 0;
    for (auto _ : state) {
        // The keystroke before: a search that the key does not extend (a
        // key extending itself would look among its own rows only).
        state.PauseTiming();
        order.positions(data, 1, "#", sort_key);
        state.ResumeTiming();
        auto positions = order.positions(data, 1, search, sort_key);
        rows = positions.size();
        benchmark::DoNotOptimize(positions);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["rows"] = static_cast<double>(rows);
}

// Every entry's match text, made once when the database is opened: its time
// and the memory it keeps.
void match_texts(benchmark::State& state) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        mde::editor::MatchTexts texts(data);
        bytes = texts.bytes();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// A key that extends the one before ("夜" to "夜明"): only the rows of that
// one are looked at.
void kept_extending(benchmark::State& state) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    mde::editor::ListedOrder order;
    order.positions(data, 1, "", "song_id_asc");
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        order.positions(data, 1, "", "song_id_asc");
        order.positions(data, 1, "夜", "song_id_asc");
        state.ResumeTiming();
        auto positions = order.positions(data, 1, "夜明", "song_id_asc");
        rows = positions.size();
        benchmark::DoNotOptimize(positions);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["rows"] = static_cast<double>(rows);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Keys: none; one letter that many artists hold ("DJ Kaze", "feat."); a
// number that few ids hold.
BENCHMARK_CAPTURE(run, empty_key_by_id, "", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(run, empty_key_by_title, "", "title_昇順")->Apply(sizes);
BENCHMARK_CAPTURE(run, one_letter_by_id, "A", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(run, one_letter_by_title, "A", "title_昇順")->Apply(sizes);
BENCHMARK_CAPTURE(run, few_by_id, "1234", "song_id_降順")->Apply(sizes);
BENCHMARK_CAPTURE(run, few_by_title, "1234", "title_降順")->Apply(sizes);
BENCHMARK_CAPTURE(kept, empty_key_by_id, "", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(kept, empty_key_by_title, "", "title_昇順")->Apply(sizes);
BENCHMARK_CAPTURE(kept, one_letter_by_id, "A", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(kept, one_letter_by_title, "A", "title_昇順")->Apply(sizes);
BENCHMARK_CAPTURE(kept, few_by_title, "1234", "title_降順")->Apply(sizes);
BENCHMARK_CAPTURE(kept, word_by_id, "夜", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(kept, id_prefix_by_id, "5012", "song_id_asc")->Apply(sizes);
BENCHMARK_CAPTURE(kept, lower_letter_by_id, "a", "song_id_asc")->Apply(sizes);
BENCHMARK(kept_extending)->Apply(sizes)->Arg(1'000'000);
BENCHMARK(match_texts)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    return mde::bench::run_benchmarks(argc, argv, "list_bench");
}
