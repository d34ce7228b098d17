// The tools for a large song list on a generated database of 100,000 songs:
//   open_without_window  what an open computes before the window draws: the
//                        file read, the list's rows, the next free id;
//   database_check       the check that every open adds to that, counting
//                        its findings (the target: at most a tenth of the open);
//   database_check_described  the same with every finding described, as the
//                        check's window shows them;
//   bulk_change          game_version set on all 100,000 songs: the plan, the
//                        list's rows from it, the commit (target: under 0.5 s);
//   bulk_change_undo     the same change taken back (target: under 0.5 s).
//
//   build/bench/bench/data_tools_bench [--data-dir=DIR] [benchmark flags]
//
// The database is generated on first use (see generated_database.hpp).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "benchmark_main.hpp"
#include "database/database_file.hpp"
#include "editor/database_check.hpp"
#include "editor/document.hpp"
#include "editor/form_entry.hpp"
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

void open_without_window(benchmark::State& state) {
    const auto file = mde::bench::generated_database(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        json::Value database = mde::read_json(file.string());
        const json::Array& data = database.as_object().at("data").as_array();
        auto rows = mde::editor::list_positions(data, "", "song_id_asc");
        auto next = mde::editor::suggest_next_id(data);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(next);
        // Giving the memory back is not part of the open.
        state.PauseTiming();
        database = json::Value();
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
}

// What an open adds: the findings counted.
void database_check(benchmark::State& state) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = mde::editor::count_findings(data);
        benchmark::DoNotOptimize(findings);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["findings"] = static_cast<double>(findings);
}

// What the check's window shows: every finding described.
void database_check_described(benchmark::State& state) {
    const json::Array& data = entries(static_cast<std::size_t>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        auto found = mde::editor::check_database(data);
        findings = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["findings"] = static_cast<double>(findings);
}

// A document of the generated songs, every one listed.
struct Listed {
    mde::editor::Document document;
    std::vector<std::size_t> rows;

    explicit Listed(std::size_t songs) {
        document.replace("music_data.json", json::Value(32), entries(songs));
        rows = mde::editor::list_positions(document.entries(), "", "song_id_asc");
    }

    // The bulk change as the window makes it: planned, the rows worked out
    // from the plan, committed.
    void change(const std::string& value) {
        auto planned = document.plan_bulk_change(rows, "game_version", value);
        auto after = mde::editor::list_positions(planned->entries_after(), "", "song_id_asc");
        benchmark::DoNotOptimize(after);
        document.commit(std::move(*planned));
    }

    void undo() {
        auto planned = document.plan_undo();
        auto after = mde::editor::list_positions(planned.entries_after(), "", "song_id_asc");
        benchmark::DoNotOptimize(after);
        document.commit(std::move(planned));
    }
};

// The generated game versions run from 1 to 32: 99 is held by no song.
void bulk_change(benchmark::State& state) {
    Listed listed(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        listed.change("99");
        state.PauseTiming();
        listed.undo();
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
}

void bulk_change_undo(benchmark::State& state) {
    Listed listed(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        listed.change("99");
        state.ResumeTiming();
        listed.undo();
    }
    state.counters["songs"] = static_cast<double>(state.range(0));
}

void songs(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(open_without_window)->Apply(songs);
BENCHMARK(database_check)->Apply(songs);
BENCHMARK(database_check_described)->Apply(songs);
BENCHMARK(bulk_change)->Apply(songs);
BENCHMARK(bulk_change_undo)->Apply(songs);

}  // namespace

int main(int argc, char** argv) {
    return mde::bench::run_benchmarks(argc, argv, "data_tools_bench");
}
