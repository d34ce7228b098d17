// Reads a database once with read_json and writes it once with write_json,
// holding it in between, and prints the times and the peak resident memory
// as "name value" lines for compare.py:
//
//   read_write_once INPUT OUTPUT
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "database/database_file.hpp"

namespace {

long long peak_resident_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return usage.ru_maxrss;  // bytes there
#else
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // kilobytes
#endif
}

// Processor time is less disturbed than wall time by other work on the machine.
double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Seconds {
    double wall;
    double cpu;
};

template <typename Work>
Seconds seconds_of(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpu_seconds() - cpu_start};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: read_write_once INPUT OUTPUT\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    try {
        json::Value database;
        const Seconds read = seconds_of([&] { database = mde::read_json(input); });
        const long long read_peak = peak_resident_bytes();
        const json::Object& top = database.as_object();
        const json::Array& entries = top.at("data").as_array();
        const Seconds write =
            seconds_of([&] { mde::write_json(output, top.at("data_ver"), entries); });
        std::printf("songs %zu\n", entries.size());
        std::printf("read_seconds %.6f\n", read.wall);
        std::printf("read_cpu_seconds %.6f\n", read.cpu);
        std::printf("peak_rss_after_read_bytes %lld\n", read_peak);
        std::printf("write_seconds %.6f\n", write.wall);
        std::printf("write_cpu_seconds %.6f\n", write.cpu);
        std::printf("peak_rss_bytes %lld\n", peak_resident_bytes());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "read_write_once: %s\n", error.what());
        return 1;
    }
}
