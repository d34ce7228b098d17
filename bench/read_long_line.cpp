// Memory of reading a database that stands on one long line: 64 MB of blanks
// around a small database, with no line feed anywhere. Reading comes in
// pieces of bounded size, so the peak resident memory grows by a few pieces,
// not by the line. Prints "name value" lines and ends with status 1 when the
// growth passes the bound:
//
//   read_long_line SCRATCH_FILE

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "database/database_file.hpp"
#include "peak_memory.hpp"

namespace {

constexpr long long kMegabyte = 1024 * 1024;
constexpr long long kLineBytes = 64 * kMegabyte;
constexpr long long kGrowthBound = 16 * kMegabyte;

// Written a megabyte at a time, so that making it takes no memory of note.
void write_one_line_database(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::string blanks(kMegabyte, ' ');
    for (long long written = 0; written < kLineBytes / 2; written += kMegabyte) {
        out << blanks;
    }
    out << R"({"data_ver": 32, "data": [{"song_id": 1000, "title": "曲"}]})";
    for (long long written = 0; written < kLineBytes / 2; written += kMegabyte) {
        out << blanks;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_long_line SCRATCH_FILE\n");
        return 2;
    }
    try {
        write_one_line_database(argv[1]);
        const long long before = bench::peak_resident_bytes();
        const json::Value database = mde::read_json(argv[1]);
        const long long growth = bench::peak_resident_bytes() - before;
        std::remove(argv[1]);
        std::printf("line_bytes %lld\npeak_growth_bytes %lld\nbound_bytes %lld\n", kLineBytes,
                    growth, kGrowthBound);
        return growth <= kGrowthBound ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read_long_line: %s\n", e.what());
        std::remove(argv[1]);
        return 2;
    }
}
