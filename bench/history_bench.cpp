// The memory of the undo history: a database of SONGS songs (default
// 100,000) is read into a document, then EDITS songs spread over it (default
// 5,000) are each edited once through the form (the title changed, then
// saved), each edit recorded for undo. Every form save checks the whole
// database for a duplicate id, so 100,000 edits would take hours here; the
// history grows by the same amount per edit, so the cost per edit is
// measured and given for 100,000 edits beside the database's own memory.
// The growth holds the history together with the new values that now stand
// in the entries. Then the same for a re-order by song id, whose history is
// one index per song. Linux only (reads /proc/self/status).
//
//   history_bench [SONGS [EDITS]] [--data-dir=DIR]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "database/database_file.hpp"
#include "editor/document.hpp"
#include "editor/form_fields.hpp"
#include "generated_database.hpp"
#include "peak_memory.hpp"

namespace {

// The resident memory of this program now.
long long resident_bytes() {
    long long kilobytes = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmRSS: %lld kB", &kilobytes) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return kilobytes * 1024;
}

// The bytes that malloc has handed out and not taken back: the history and
// the new values live there (the database read from the file lives in its
// own arena).
long long heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

double megabytes(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t sizes[] = {100000, 5000};
    std::size_t given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data-dir=")) {
            mde::bench::use_data_directory(std::string(arg.substr(11)));
        } else if (given < 2) {
            sizes[given++] = static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10));
        }
    }
    const std::size_t songs = sizes[0];
    const std::size_t edits = std::min(sizes[1], songs);
    try {
        const std::string path = mde::bench::generated_database(songs).string();
        const long long before = resident_bytes();
        mde::editor::Document document;
        {
            json::Value database = mde::read_json(path);
            json::Object& top = database.as_object();
            document.replace(path, std::move(top.at("data_ver")),
                             std::move(top.at("data").as_array()));
        }
        const long long loaded = resident_bytes();
        const long long heap_loaded = heap_in_use();

        const std::size_t title = mde::editor::form_field_index("title");
        const bench::Seconds editing = bench::seconds_of([&] {
            const std::size_t step = document.entries().size() / edits;
            for (std::size_t n = 0; n < edits; ++n) {
                const std::size_t position = n * step;
                auto texts = mde::editor::form_texts(document.entries()[position].as_object());
                texts[title] += " (edited)";
                // A generated song may lack what a form save requires.
                for (std::string_view key : {"artist", "genre", "bga_filename"}) {
                    std::string& text = texts[mde::editor::form_field_index(key)];
                    if (text.find_first_not_of(" ") == std::string::npos) {
                        text.assign(1, 'x');
                    }
                }
                auto planned = document.plan_form_save(texts, position);
                if (planned) {
                    document.commit(std::move(*planned));
                }
            }
        });
        const long long edited = resident_bytes();
        const long long edits_heap = heap_in_use() - heap_loaded;

        const bench::Seconds undoing = bench::seconds_of([&] {
            for (int i = 0; i < 1000 && document.can_undo(); ++i) {
                document.commit(document.plan_undo());
            }
        });
        for (int i = 0; i < 1000 && document.can_redo(); ++i) {
            document.commit(document.plan_redo());
        }
        const long long before_reorder = resident_bytes();
        document.commit(document.plan_sort_by_id());
        const long long reordered = resident_bytes();

        const long long database_bytes = loaded - before;
        const long long edits_bytes = edited - loaded;
        std::printf("songs %zu\n", document.entries().size());
        std::printf("database_resident_mb %.1f\n", megabytes(database_bytes));
        const double per_edit = static_cast<double>(edits_heap) / static_cast<double>(edits);
        std::printf("after_%zu_edits_heap_added_kb %.1f (%.0f bytes per edit; resident %.2f MB)\n",
                    edits, static_cast<double>(edits_heap) / 1024.0, per_edit,
                    megabytes(edits_bytes));
        std::printf("for_100000_edits_mb %.1f (%.3f of the database)\n",
                    per_edit * 100000 / (1024.0 * 1024.0),
                    per_edit * 100000 / static_cast<double>(database_bytes));
        std::printf("edit_seconds %.3f (cpu %.3f)\n", editing.wall, editing.cpu);
        std::printf("undo_1000_seconds %.4f\n", undoing.wall);
        std::printf("reorder_added_mb %.2f (one index per song: %.2f)\n",
                    megabytes(reordered - before_reorder),
                    megabytes(static_cast<long long>(document.entries().size() * 4)));
        std::printf("peak_rss_mb %.1f\n", megabytes(bench::peak_resident_bytes()));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "history_bench: %s\n", error.what());
        return 1;
    }
}
