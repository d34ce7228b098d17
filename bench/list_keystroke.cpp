// One search keystroke in the real window, end to end: the search text
// changes, the list is rebuilt, its rows drawn, the first row selected and
// loaded into the form. Beside it, in the same run, Tk's own bare refill of
// the same row texts into a plain listbox: the floor any list widget of Tk
// starts from; and the first screenful of those rows refilled into a bare
// tree of the song list's own style and size: the floor of the list's redraw,
// which every keystroke that changes the rows in view pays. Also: opening the
// database until its first row is shown, beside reading the file alone; and
// scrolling the whole list by a page, with the scroll bar and with PageDown
// (which moves the selection and loads the form too); and a keystroke that
// leaves the rows as they were. Needs a display (xvfb-run -a).
//
//   list_keystroke [SONGS...]            (default: 10000 100000)
//   list_keystroke --extend [SONGS...]   (default: 1000000)
//
// With --extend, only the keystroke that extends the search before ("夜",
// then "夜明"), which looks among that search's rows alone. With --repeat,
// only keystrokes, TIMES rounds of the keys given (by default four), for a
// profiler:
//
//   list_keystroke --repeat TIMES [SONGS [KEY...]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/dialogs.hpp"
#include "app/file_opener.hpp"
#include "database/database_file.hpp"
#include "generated_database.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text.hpp"

namespace {

class NoDialogs : public mde::Dialogs {
  public:
    std::optional<std::string> ask_open_path(const std::string&,
                                             const std::vector<mde::FileType>&) override {
        return std::nullopt;
    }
    std::optional<std::string> ask_save_path(const std::string&, const std::string&,
                                             const std::vector<mde::FileType>&) override {
        return std::nullopt;
    }
    std::optional<std::string> ask_folder(const std::string&) override { return std::nullopt; }
    void show_error(const std::string& title, const std::string& message) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    }
    bool ask_yes_no(const std::string&, const std::string&, mde::DefaultButton) override {
        return false;
    }
    mde::Answer ask_yes_no_cancel(const std::string&, const std::string&) override {
        return mde::Answer::Cancel;
    }
};

class NoOpener : public mde::FileOpener {
  public:
    std::optional<std::string> open(const std::string&) noexcept override { return std::nullopt; }
};

double cpu_now_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall time, and this process's CPU time, which other work on a busy machine
// disturbs less (the X server's drawing is not in it, for either side).
struct Sample {
    double wall = 0;
    double cpu = 0;
};

template <typename Work>
Sample timed(Work&& work) {
    const double cpu_start = cpu_now_ms();
    const auto start = std::chrono::steady_clock::now();
    work();
    Sample sample;
    sample.wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sample.cpu = cpu_now_ms() - cpu_start;
    return sample;
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The medians of the wall and the CPU times.
Sample median(const std::vector<Sample>& samples) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Sample& s : samples) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
    }
    return {median(wall), median(cpu)};
}

constexpr int kRuns = 7;

// The editor's window, of the same size in every measurement.
struct Window {
    tk::Interp tk;
    NoDialogs dialogs;
    NoOpener opener;
    mde::App app{tk, dialogs, opener, false};

    Window() {
        tk.call({"wm", "geometry", ".", "1200x720"});
        tk.process_events();
    }

    // Opens the database, until its first row is shown.
    Sample open(const std::string& path) {
        return timed([&] {
            app.load_json(path);
            tk.call({"update"});
        });
    }
};

// The first screenful of the rows now shown, refilled into a bare tree of
// the song list's style and size: what Tk's own redraw of one screen costs.
Sample measure_bare_tree(tk::Interp& tk, const mde::SongListView& list) {
    const std::size_t count = std::min(list.row_count(), list.page_rows() + 1);
    std::vector<std::vector<tk::Word>> inserts;
    for (std::size_t row = 0; row < count; ++row) {
        inserts.push_back({".bare", "insert", "", "end", "-text", list.row_text(row), "-values",
                           tk::List{list.artist_text(row)}});
    }
    tk.call({"ttk::treeview", ".bare", "-style", "SongList.Treeview", "-columns", "artist"});
    tk.call({".bare", "column", "artist", "-width", std::to_string(list.artist_column_width())});
    tk.call({"place", ".bare", "-x", "0", "-y", "0", "-width",
             tk.call({"winfo", "width", list.path()}), "-height",
             tk.call({"winfo", "height", list.path()})});
    tk.call({"update"});
    const Sample sample = timed([&] {
        tk.call({".bare", "delete", tk.call({".bare", "children", ""})});
        for (const std::vector<tk::Word>& insert : inserts) {
            tk.call(insert);
        }
        tk.call({"update"});
    });
    tk.call({"destroy", ".bare"});
    return sample;
}

// A keystroke that leaves the rows as they were: "a" then "A", which the
// search finds alike. Nothing in view changes but the search field.
void measure_same_rows(tk::Interp& tk, mde::App& app) {
    std::vector<Sample> same;
    for (int run = 0; run < kRuns; ++run) {
        app.search_var.set("a");
        tk.call({"update"});
        same.push_back(timed([&] {
            app.search_var.set("A");
            tk.call({"update"});
        }));
    }
    const Sample key = median(same);
    std::printf("  key \"A\" after \"a\", the same %zu rows: keystroke %.2f ms (cpu %.2f)\n",
                app.filtered_indices().size(), key.wall, key.cpu);
}

// A page down the whole list, with the scroll bar and with the key.
void measure_page_scroll(tk::Interp& tk, mde::App& app) {
    app.search_var.set("#");
    app.search_var.set("");
    tk.call({"update"});
    const mde::SongListView& list = app.song_list_view();
    const std::string scroll_bar = tk.call({list.scroll_bar(), "cget", "-command"});
    std::vector<Sample> by_bar;
    for (int run = 0; run < 3 * kRuns; ++run) {
        by_bar.push_back(timed([&] {
            tk.call({scroll_bar, "scroll", "1", "pages"});
            tk.call({"update"});
        }));
    }
    tk.call({"focus", "-force", app.paths.listbox});
    std::vector<Sample> by_key;
    for (int run = 0; run < 3 * kRuns; ++run) {
        by_key.push_back(timed([&] {
            tk.call({"event", "generate", app.paths.listbox, "<KeyPress-Next>"});
            tk.call({"update"});
        }));
    }
    const Sample bar = median(by_bar);
    const Sample key = median(by_key);
    std::printf(
        "  page of %zu rows, to row %zu of %zu: scroll bar %.2f ms (cpu %.2f), PageDown %.2f ms "
        "(cpu %.2f)\n",
        list.page_rows(), list.top_row(), list.row_count(), bar.wall, bar.cpu, key.wall, key.cpu);
}

void measure(std::size_t songs) {
    const std::string path = mde::bench::generated_database(songs).string();
    // The file read alone, as warm in the page cache as the open below.
    std::vector<Sample> reads;
    for (int run = 0; run < 3; ++run) {
        json::Value database;
        reads.push_back(timed([&] { database = mde::read_json(path); }));
    }
    const Sample read = median(reads);

    Window window;
    tk::Interp& tk = window.tk;
    mde::App& app = window.app;
    const Sample open = window.open(path);

    // Each key is typed into an empty search (the empty key after one that
    // leaves no row): all rows; most of them; a few hundredths (a word of
    // titles); a few ids by their first digits; a few thousandths; none.
    const std::vector<std::string> keys = {"", "a", "夜", "5012", "夜明けの", "x"};
    std::printf(
        "%zu songs: open to the first row shown %.0f ms (cpu %.0f), read alone %.0f ms (cpu %.0f), "
        "difference %.0f ms (cpu %.0f)\n",
        songs, open.wall, open.cpu, read.wall, read.cpu, open.wall - read.wall,
        open.cpu - read.cpu);
    for (const std::string& key : keys) {
        std::vector<Sample> keystroke;
        std::vector<Sample> refill;
        std::vector<Sample> bare_tree;
        std::size_t rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            app.search_var.set(key.empty() ? "#" : "");  // so that the next set is a change
            tk.call({"update"});
            keystroke.push_back(timed([&] {
                app.search_var.set(key);
                tk.call({"update"});
            }));
            rows = app.filtered_indices().size();
            bare_tree.push_back(measure_bare_tree(tk, app.song_list_view()));

            // The floor: the same row texts refilled into a plain listbox.
            std::vector<std::string> texts;
            texts.reserve(rows);
            for (std::size_t row = 0; row < rows; ++row) {
                texts.push_back(app.song_list_view().row_text(row));
            }
            tk.call({"destroy", ".floor"});
            tk.call({"listbox", ".floor"});
            tk.call({"place", ".floor", "-x", "0", "-y", "0", "-width", "380", "-height", "600"});
            std::vector<tk::Word> words = {".floor", "insert", "end"};
            words.reserve(3 + texts.size());
            for (const std::string& text : texts) {
                words.emplace_back(text);
            }
            tk.call({"update"});
            refill.push_back(timed([&] {
                tk.call({".floor", "delete", "0", "end"});
                tk.call(words);
                tk.call({"update"});
            }));
            tk.call({"destroy", ".floor"});
        }
        const Sample whole = median(keystroke);
        const Sample floor = median(refill);
        std::printf(
            "  key %-14s %7zu rows: keystroke %7.2f ms, listbox refill %7.2f ms, ratio %.3f; "
            "cpu %7.2f ms, %7.2f ms, ratio %.3f\n",
            ("\"" + key + "\"").c_str(), rows, whole.wall, floor.wall, whole.wall / floor.wall,
            whole.cpu, floor.cpu, whole.cpu / floor.cpu);
        const Sample screen = median(bare_tree);
        std::printf("  %24s one screen into a bare tree %5.2f ms, cpu %5.2f ms\n", "", screen.wall,
                    screen.cpu);
    }
    measure_same_rows(tk, app);
    measure_page_scroll(tk, app);
}

// Only the keystrokes, `times` each, one after another: a run to profile.
void repeat_keystrokes(std::size_t songs, int times, std::vector<std::string> keys) {
    const std::string path = mde::bench::generated_database(songs).string();
    Window window;
    window.open(path);
    if (keys.empty()) {
        keys = {"a", "夜", "5012", "夜明けの"};
    }
    const Sample all = timed([&] {
        for (int run = 0; run < times; ++run) {
            for (const std::string& key : keys) {
                window.app.search_var.set(key);
                window.tk.call({"update"});
            }
        }
    });
    std::printf("%zu songs: %d keystrokes, %.3f ms each (cpu %.3f)\n", songs,
                times * static_cast<int>(keys.size()), all.wall / (times * keys.size()),
                all.cpu / (times * keys.size()));
}

// A keystroke that extends the search before it: from "夜" to "夜明".
void measure_extending(std::size_t songs) {
    const std::string path = mde::bench::generated_database(songs).string();
    Window window;
    tk::Interp& tk = window.tk;
    mde::App& app = window.app;
    const Sample open = window.open(path);
    std::vector<Sample> before;
    std::vector<Sample> extending;
    std::size_t rows_before = 0;
    std::size_t rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        app.search_var.set("");
        tk.call({"update"});
        before.push_back(timed([&] {
            app.search_var.set("夜");
            tk.call({"update"});
        }));
        rows_before = app.filtered_indices().size();
        extending.push_back(timed([&] {
            app.search_var.set("夜明");
            tk.call({"update"});
        }));
        rows = app.filtered_indices().size();
    }
    const Sample first = median(before);
    const Sample next = median(extending);
    std::printf(
        "%zu songs: open to the first row shown %.0f ms (cpu %.0f)\n"
        "  key \"夜\" into an empty search, %zu rows: %.2f ms (cpu %.2f)\n"
        "  key \"夜明\" extending it, %zu rows: %.2f ms (cpu %.2f)\n",
        songs, open.wall, open.cpu, rows_before, first.wall, first.cpu, rows, next.wall, next.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const bool extend = argc > 1 && std::string(argv[1]) == "--extend";
        if (argc > 2 && std::string(argv[1]) == "--repeat") {
            repeat_keystrokes(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 100000,
                              std::atoi(argv[2]),
                              std::vector<std::string>(argv + std::min(argc, 4), argv + argc));
            return EXIT_SUCCESS;
        }
        std::vector<std::size_t> sizes;
        for (int i = extend ? 2 : 1; i < argc; ++i) {
            sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
        }
        if (sizes.empty()) {
            sizes = extend ? std::vector<std::size_t>{1000000}
                           : std::vector<std::size_t>{10000, 100000};
        }
        for (std::size_t songs : sizes) {
            if (extend) {
                measure_extending(songs);
            } else {
                measure(songs);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "list_keystroke: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
