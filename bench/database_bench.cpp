// read_json and write_json on generated databases of 10,000 and 100,000 songs.
//
//   build/bench/bench/database_bench [--data-dir=DIR] [benchmark flags]
//
// The databases are generated on first use (see generated_database.hpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "benchmark_main.hpp"
#include "database/database_file.hpp"
#include "generated_database.hpp"

namespace {

// Called after the loop, when iterations() is final: iterations times the file size gives the
// bytes-per-second rate, and file_MB uses 1e6-byte megabytes.
void set_file_counters(benchmark::State& state, const std::filesystem::path& file) {
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(file));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["songs"] = static_cast<double>(state.range(0));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void read_json(benchmark::State& state) {
    const std::filesystem::path file = mde::bench::generated_database(state.range(0));
    for (auto _ : state) {
        json::Value database = mde::read_json(file.string());
        benchmark::DoNotOptimize(database);
        // Giving the memory back is not part of reading.
        state.PauseTiming();
        // Assigning an empty value frees the parsed database while the timer is paused, so the
        // next read starts with nothing held.
        database = json::Value();
        state.ResumeTiming();
    }
    set_file_counters(state, file);
}

void write_json(benchmark::State& state) {
    const std::filesystem::path file = mde::bench::generated_database(state.range(0));
    // Named by size beside the generated files, so each size writes its own file.
    const std::filesystem::path written =
        mde::bench::data_directory() / ("written_" + std::to_string(state.range(0)) + ".json");
    // Parsed once, outside the loop: each iteration only writes the same data_ver and entries over
    // the same file.
    const json::Value database = mde::read_json(file.string());
    const json::Object& top = database.as_object();
    for (auto _ : state) {
        mde::write_json(written.string(), top.at("data_ver"), top.at("data").as_array());
    }
    // The counters take the written file's size, so they must come before the file is removed.
    set_file_counters(state, written);
    std::filesystem::remove(written);
}

// Wall time rather than CPU time, so time spent waiting on the disk counts.
BENCHMARK(read_json)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(write_json)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return mde::bench::run_benchmarks(argc, argv, "database_bench");
}
