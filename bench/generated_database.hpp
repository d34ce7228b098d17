// The generated databases that the benchmarks read and write.
#pragma once

#include <cstddef>
#include <filesystem>

namespace mde::bench {

// Where the generated databases lie: the directory given to use_data_directory(),
// else $MDE_BENCH_DATA, else "mde_bench" in the system's temporary directory.
std::filesystem::path data_directory();
void use_data_directory(std::filesystem::path directory);

// The database of `songs` songs in data_directory(), "music_data_<songs>.json",
// written by generate_database.py first when it is missing. Throws
// std::runtime_error when the generator cannot be run or fails.
std::filesystem::path generated_database(std::size_t songs);

}  // namespace mde::bench
