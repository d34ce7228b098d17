// Reads a database once with read_json and writes it once with write_json,
// holding it in between, and prints the times and the peak resident memory
// as "name value" lines for compare.py:
//
//   read_write_once INPUT OUTPUT
#include <cstdio>
#include <exception>
#include <string>

#include "database/database_file.hpp"
#include "peak_memory.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: read_write_once INPUT OUTPUT\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    try {
        json::Value database;
        const bench::Seconds read = bench::seconds_of([&] { database = mde::read_json(input); });
        const long long read_peak = bench::peak_resident_bytes();
        const json::Object& top = database.as_object();
        const json::Array& entries = top.at("data").as_array();
        const bench::Seconds write =
            bench::seconds_of([&] { mde::write_json(output, top.at("data_ver"), entries); });
        std::printf("songs %zu\n", entries.size());
        std::printf("read_seconds %.6f\n", read.wall);
        std::printf("read_cpu_seconds %.6f\n", read.cpu);
        std::printf("peak_rss_after_read_bytes %lld\n", read_peak);
        std::printf("write_seconds %.6f\n", write.wall);
        std::printf("write_cpu_seconds %.6f\n", write.cpu);
        std::printf("peak_rss_bytes %lld\n", bench::peak_resident_bytes());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "read_write_once: %s\n", error.what());
        return 1;
    }
}
