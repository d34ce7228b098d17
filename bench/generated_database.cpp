/*
 * Finds or makes the database files the benchmarks read. data_directory resolves where they lie,
 * and generated_database builds music_data_<songs>.json there by running generate_database.py
 * through python3 when the file is absent. run_generator waits for that child process and turns
 * any failure into std::runtime_error. The directory choice is process-wide state, so
 * use_data_directory affects only the calls made after it.
 */
#include "generated_database.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace mde::bench {

namespace {

// A function-local static, made on first use; empty means no directory was chosen.
std::filesystem::path& chosen_directory() {
    static std::filesystem::path directory;
    return directory;
}

// Runs the generator with its arguments as separate words: no shell sees the
// path, whatever it holds.
void run_generator(std::size_t songs, const std::filesystem::path& path) {
#ifdef _WIN32
    throw std::runtime_error("write " + path.string() + " first: python3 " MDE_BENCH_GENERATOR " " +
                             std::to_string(songs) + " " + path.string());
#else
    std::string program = "python3";
    std::string generator = MDE_BENCH_GENERATOR;
    std::string end_of_options = "--";  // a path may begin with "-"
    std::string count = std::to_string(songs);
    std::string target = path.string();
    // posix_spawnp wants writable char pointers ending in nullptr; the strings above keep them
    // alive for the whole call.
    std::vector<char*> argv = {program.data(), generator.data(), end_of_options.data(),
                               count.data(),   target.data(),    nullptr};
    pid_t child = 0;
    // Returns an error number itself instead of setting errno, hence strerror(spawned).
    const int spawned = posix_spawnp(&child, "python3", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        throw std::runtime_error("cannot run python3: " + std::string(std::strerror(spawned)));
    }
    int status = 0;
    // A wait broken by a signal (EINTR) is retried; any other error abandons the child.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("lost the generator: " + std::string(std::strerror(errno)));
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("generate_database.py failed for " + target);
    }
#endif
}

}  // namespace

std::filesystem::path data_directory() {
    if (!chosen_directory().empty()) {
        return chosen_directory();
    }
    // An empty variable counts as unset.
    if (const char* directory = std::getenv("MDE_BENCH_DATA"); directory && *directory) {
        return directory;
    }
    return std::filesystem::temp_directory_path() / "mde_bench";
}

void use_data_directory(std::filesystem::path directory) {
    chosen_directory() = std::move(directory);
}

std::filesystem::path generated_database(std::size_t songs) {
    const std::filesystem::path directory = data_directory();
    const std::filesystem::path path =
        directory / ("music_data_" + std::to_string(songs) + ".json");
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(directory);
        run_generator(songs, path);
    }
    return path;
}

}  // namespace mde::bench
