// The main of the Google Benchmark programs that read generated databases:
// "--data-dir=DIR" chooses where the databases lie; the other arguments are
// Google Benchmark's own.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "generated_database.hpp"

namespace mde::bench {

inline int run_benchmarks(int argc, char** argv, const char* program) {
    benchmark::Initialize(&argc, argv);
    constexpr std::string_view kDataDir = "--data-dir=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kDataDir)) {
            use_data_directory(std::string(arg.substr(kDataDir.size())));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace mde::bench
