// One search keystroke in the real window, end to end: the search text
// changes, the list is rebuilt, its rows drawn, the first row selected and
// loaded into the form. Beside it, in the same run, Tk's own bare refill of
// the same row texts into a plain listbox: the floor any list widget of Tk
// starts from. Needs a display (xvfb-run -a).
//
//   list_keystroke [SONGS...]      (default: 10000 100000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/dialogs.hpp"
#include "app/file_opener.hpp"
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
    void show_error(const std::string& title, const std::string& message) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    }
    bool ask_yes_no(const std::string&, const std::string&) override { return false; }
    mde::Answer ask_yes_no_cancel(const std::string&, const std::string&) override {
        return mde::Answer::Cancel;
    }
};

class NoOpener : public mde::FileOpener {
  public:
    void open(const std::string&) noexcept override {}
};

template <typename Work>
double milliseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

constexpr int kRuns = 7;

void measure(std::size_t songs) {
    const std::string path = mde::bench::generated_database(songs).string();
    tk::Interp tk;
    NoDialogs dialogs;
    NoOpener opener;
    mde::App app(tk, dialogs, opener, false);
    tk.call({"wm", "geometry", ".", "1200x720"});
    tk.process_events();
    const double open_ms = milliseconds([&] {
        app.load_json(path);
        tk.call({"update"});
    });

    // Each key is typed after the one before, so every keystroke changes
    // the text: all rows, a few thousandths of them, and back.
    const std::vector<std::string> keys = {"", "夜", "夜明けの", "x"};
    std::printf("%zu songs: open %.0f ms\n", songs, open_ms);
    for (const std::string& key : keys) {
        std::vector<double> keystroke;
        std::vector<double> refill;
        std::size_t rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            app.search_var.set("#");  // leave the key, so the next set is a change
            tk.call({"update"});
            keystroke.push_back(milliseconds([&] {
                app.search_var.set(key);
                tk.call({"update"});
            }));
            rows = app.filtered_indices().size();

            // The floor: the same row texts refilled into a plain listbox.
            std::vector<std::string> texts;
            texts.reserve(rows);
            for (const std::string& id :
                 tk::split_list(tk.call({app.paths.listbox, "children", ""}))) {
                texts.push_back(tk.call({app.paths.listbox, "item", id, "-text"}));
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
            refill.push_back(milliseconds([&] {
                tk.call({".floor", "delete", "0", "end"});
                tk.call(words);
                tk.call({"update"});
            }));
            tk.call({"destroy", ".floor"});
        }
        const double whole = median(keystroke);
        const double floor = median(refill);
        std::printf(
            "  key %-14s %7zu rows: keystroke %8.1f ms, listbox refill %8.1f ms, ratio %.2f\n",
            ("\"" + key + "\"").c_str(), rows, whole, floor, whole / floor);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::size_t> sizes;
        for (int i = 1; i < argc; ++i) {
            sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
        }
        if (sizes.empty()) {
            sizes = {10000, 100000};
        }
        for (std::size_t songs : sizes) {
            measure(songs);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "list_keystroke: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
