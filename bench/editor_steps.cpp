// The editor's open and save of a database, step by step, as the window does
// them: read the file, list its rows (the kept order and the search's match
// texts), find the next free song id; then back the file up, write it, and
// check what was written. Prints each step's wall and CPU time as "name
// value" lines for compare.py, and the peak resident memory:
//
//   editor_steps DATABASE
//
// DATABASE is changed only as a save changes it (written again in the same
// layout) and gets a backup beside it: give it a copy.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "database/database_file.hpp"
#include "editor/form_entry.hpp"
#include "editor/song_list.hpp"
#include "peak_memory.hpp"

namespace {

void print(const char* step, const bench::Seconds& time) {
    std::printf("%s_seconds %.6f\n", step, time.wall);
    std::printf("%s_cpu_seconds %.6f\n", step, time.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_steps DATABASE\n");
        return 2;
    }
    const std::string path = argv[1];
    try {
        json::Value database;
        print("read", bench::seconds_of([&] { database = mde::read_json(path); }));
        const json::Object& top = database.as_object();
        const json::Array& entries = top.at("data").as_array();
        mde::editor::ListedOrder listed;
        std::vector<std::size_t> rows;
        print("list",
              bench::seconds_of([&] { rows = listed.positions(entries, 1, "", "song_id_昇順"); }));
        print("next_id", bench::seconds_of([&] { (void)mde::editor::suggest_next_id(entries); }));
        print("backup", bench::seconds_of([&] { mde::backup_json(path); }));
        mde::WrittenJson written;
        print("write", bench::seconds_of(
                           [&] { written = mde::write_json(path, top.at("data_ver"), entries); }));
        print("check", bench::seconds_of([&] { mde::check_written_json(path, written); }));
        // The floor of the check: the file's bytes read once, and nothing more.
        print("read_once", bench::seconds_of([&] {
                  std::FILE* file = std::fopen(path.c_str(), "rb");
                  static char buffer[1 << 20];
                  while (file != nullptr && std::fread(buffer, 1, sizeof buffer, file) > 0) {
                  }
                  if (file != nullptr) {
                      std::fclose(file);
                  }
              }));
        std::printf("songs %zu\n", rows.size());
        std::printf("peak_rss_bytes %lld\n", bench::peak_resident_bytes());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "editor_steps: %s\n", error.what());
        return 1;
    }
}
