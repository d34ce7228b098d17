// Reading the songs of a large folder, as "BMSフォルダから曲を追加" does before
// its preview: a generated tree of SONGS song folders (default 1,000) in 10
// packs, each with 5 charts (SP N, H, A and DP H, A) of about 40 KB: a
// header, 200 #WAV lines and 1,000 lines of notes, as real charts run. The
// first read warms the disk cache; the runs after it are timed, warm, and
// each read is checked to find every song. Beside the time on the clock the
// processor time is given, which other programs on a busy machine do not add to.
//
//   song_folder_bench [SONGS] [--dir=DIR]   (DIR is kept; default: a temporary folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/song_folder_reader.hpp"
#include "support/paths.hpp"

namespace {

namespace fs = std::filesystem;

std::string chart_text(int song, int player, int difficulty) {
    std::string text = "\r\n*---------------------- HEADER FIELD\r\n\r\n";
    text += "#PLAYER " + std::to_string(player) + "\r\n";
    text += "#GENRE GENRE " + std::to_string(song % 37) + "\r\n";
    text += "#TITLE Song " + std::to_string(song) + " [" +
            std::string(difficulty == 2   ? "NORMAL"
                        : difficulty == 3 ? "HYPER"
                                          : "ANOTHER") +
            "]\r\n";
    text += "#ARTIST Artist " + std::to_string(song % 101) + "\r\n";
    text += "#BPM 150\r\n#DIFFICULTY " + std::to_string(difficulty) + "\r\n";
    text += "#PLAYLEVEL " + std::to_string(difficulty * 3 + song % 3) + "\r\n#RANK 2\r\n";
    text += "#TOTAL 300\r\n#STAGEFILE title.bmp\r\n\r\n";
    for (int i = 1; i <= 200; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "#WAV%02X sound_%03d.ogg\r\n", i, i);
        text += line;
    }
    text += "\r\n*---------------------- MAIN DATA FIELD\r\n\r\n";
    for (int i = 0; i < 1000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "#%03d1%d:0001000200030004000500060007\r\n", i / 8 + 1,
                      i % 8 + 1);
        text += line;
    }
    return text;
}

void generate(const fs::path& root, int songs) {
    const struct {
        int player, difficulty;
        const char* name;
    } charts[] = {
        {1, 2, "n.bms"}, {1, 3, "h.bms"}, {1, 4, "a.bms"}, {3, 3, "dph.bme"}, {3, 4, "dpa.bme"}};
    for (int song = 0; song < songs; ++song) {
        const fs::path folder =
            root / ("pack" + std::to_string(song % 10)) / ("song" + std::to_string(song));
        fs::create_directories(folder);
        for (const auto& chart : charts) {
            std::ofstream(folder / chart.name, std::ios::binary)
                << chart_text(song, chart.player, chart.difficulty);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int songs = 1000;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--dir=")) {
            dir = std::string(arg.substr(6));
        } else {
            songs = std::atoi(argv[i]);
        }
    }
    try {
        const bool temporary = dir.empty();
        const fs::path root =
            temporary ? fs::temp_directory_path() / "mde_song_folder_bench" : fs::path(dir);
        if (!fs::exists(root / "generated")) {
            fs::remove_all(root);
            generate(root / "tree", songs);
            std::ofstream(root / "generated") << songs;
        }
        const std::string tree = mde::path_to_utf8(root / "tree");
        std::vector<double> seconds, cpu_seconds;
        for (int run = 0; run < 6; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpu_start = std::clock();
            mde::SongFolderReader reader = mde::read_song_folder(tree);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
            if (reader.songs().size() != static_cast<std::size_t>(songs)) {
                std::fprintf(stderr, "found %zu songs of %d\n", reader.songs().size(), songs);
                return 1;
            }
            if (run == 0) {
                std::printf("%d songs, %zu charts; first read (cold or warm): %.3f s\n", songs,
                            reader.charts_read(), took);
            } else {
                seconds.push_back(took);
                cpu_seconds.push_back(cpu);
            }
        }
        for (std::vector<double>* times : {&seconds, &cpu_seconds}) {
            std::sort(times->begin(), times->end());
            std::printf("warm reads, %s: best %.3f s, median %.3f s, worst %.3f s (bound 2 s)\n",
                        times == &seconds ? "clock" : "processor", times->front(),
                        (*times)[times->size() / 2], times->back());
        }
        if (temporary) {
            fs::remove_all(root);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "song_folder_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
