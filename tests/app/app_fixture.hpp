// A real editor window in a fresh working directory, with dialogs and the log
// opener answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/fake_dialogs.hpp"
#include "app/tkdnd.hpp"
#include "database/song_entry.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text.hpp"
#include "support/work_dir.hpp"

namespace mde::testing {

// A song entry with every known key, as the editor writes it.
inline json::Value song(int song_id, const std::string& title) {
    json::Object entry = mde::DEFAULT_ENTRY();
    entry.set("song_id", json::Value(song_id));
    entry.set("title", json::Value(title));
    return json::Value(std::move(entry));
}

// The entry that AppTest::add_song() saves from the form.
inline json::Value added_song(int song_id, const std::string& title) {
    json::Value entry = song(song_id, title);
    entry.as_object().set("genre", json::Value("g"));
    entry.as_object().set("artist", json::Value("a"));
    entry.as_object().set("bga_filename", json::Value("b"));
    return entry;
}

// A database file's text in the editor's own layout.
inline std::string database_text(json::Array entries, json::Value data_ver = json::Value(32)) {
    json::Object database;
    database.append("data_ver", std::move(data_ver));
    database.append("data", json::Value(std::move(entries)));
    return json::to_text(json::Value(std::move(database)), 4);
}

// An entry with only the members given, as a hand-made file may hold.
inline json::Value entry(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
    return json::Value(json::Object(members));
}

// A short, plain name for a parameterised case, built from its input, so the
// test runner lists the case by what it holds.
inline std::string case_label(const std::string& input) {
    std::string label;
    for (unsigned char c : input) {
        if (label.size() == 40) {
            break;
        }
        label += std::isalnum(c) != 0 ? static_cast<char>(c) : '_';
    }
    return label.empty() ? "empty" : label;
}

// The line that the deferred start-up step logs once drops are on: Windows
// takes them itself, elsewhere tkdnd brings them.
#ifdef _WIN32
inline const std::string kDropsEnabledLine =
    "[INFO] Windows file drops (DragAcceptFiles, WM_DROPFILES): enabled";
#else
inline const std::string kDropsEnabledLine = "[INFO] tkdnd: enabled";
#endif

class AppTest : public ::testing::Test {
  protected:
    // A failure in a handler fails the test: it reaches the call that led to it.
    AppTest() { tk.set_failure_policy(tk::rethrow_failure); }

    // Builds the window; the deferred start-up step is still pending.
    void build(bool tk_dnd_available) {
        app = std::make_unique<mde::App>(tk, dialogs, file_opener, tk_dnd_available);
    }
    void build() { build(mde::probe_tkdnd(tk)); }

    // Runs the event loop until the deferred start-up step has run.
    void run_startup() {
        while (!app->startup_done()) {
            tk.do_one_event(true);
        }
    }
    void start() {
        build();
        run_startup();
    }

    // The log's messages, without their time stamps; a message that spans
    // several lines is one element.
    static std::vector<std::string> all_log_messages() {
        return all_messages_of(read_file("app.log"));
    }
    // The same without the line that says whether drops are enabled, which
    // depends on the platform and on whether the machine has tkdnd.
    static std::vector<std::string> log_messages() { return messages_of(read_file("app.log")); }

    static std::vector<std::string> messages_of(const std::string& log) {
        std::vector<std::string> messages = all_messages_of(log);
        std::erase(messages, kDropsEnabledLine);
        std::erase_if(messages, [](const std::string& message) {
            return message.starts_with(
                "[WARN] drag-and-drop library (tkdnd) not available: can't find package tkdnd");
        });
        return messages;
    }

    static std::vector<std::string> all_messages_of(const std::string& log) {
        std::vector<std::string> messages;
        std::size_t start = 0;
        while (start < log.size()) {
            std::size_t end = log.find('\n', start);
            if (end == std::string::npos) {
                end = log.size();
            }
            std::string line = log.substr(start, end - start);
            // Windows' line ends are CR LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            bool stamped =
                line.size() >= 20 && line[4] == '-' && line[13] == ':' && line[19] == ' ';
            if (stamped) {
                messages.push_back(line.substr(20));
            } else if (!messages.empty()) {
                messages.back() += "\n" + line;
            }
            start = end + 1;
        }
        return messages;
    }

    // Opens a database of these entries through the open command.
    void open(json::Array data) {
        write_file("music_data.json", database_text(std::move(data)));
        dialogs.paths.push_back("music_data.json");
        app->cmd_open();
        ASSERT_TRUE(dialogs.of_kind("error").empty()) << dialogs.of_kind("error")[0].message;
    }

    // Fills the fields that a save requires.
    void fill_required(const std::string& title) {
        app->form_view().var("title").set(title);
        app->form_view().var("genre").set("g");
        app->form_view().var("artist").set("a");
        app->form_view().var("bga_filename").set("b");
    }

    // Adds a song through the form, as the user does: New, the fields, save.
    void add_song(int song_id, const std::string& title) {
        app->cmd_new();
        app->form_view().var("song_id").set(std::to_string(song_id));
        fill_required(title);
        app->cmd_save_one();
    }

    // The texts of the list's rows, top to bottom, the whole list (the tree
    // holds only the rows in view).
    std::vector<std::string> rows() {
        const mde::SongListView& list = app->song_list_view();
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < list.row_count(); ++row) {
            texts.push_back(list.row_text(row));
        }
        return texts;
    }
    // The texts of the selected rows.
    std::vector<std::string> selected_rows() {
        const mde::SongListView& list = app->song_list_view();
        if (!list.selected_row()) {
            return {};
        }
        return {list.row_text(*list.selected_row())};
    }

    // Picks an item of the sort selector as the user does.
    void pick_sort(const std::string& item) {
        app->sort_key.set(item);
        tk.call({"event", "generate", app->paths.sort_combo, "<<ComboboxSelected>>"});
    }

    // The text a widget shows through its -textvariable.
    std::string shown_text(const std::string& widget) {
        return tk.call({"set", tk.call({widget, "cget", "-textvariable"})});
    }

  protected:
    mde::testing::ScopedWorkDir work_dir;
    tk::Interp tk;
    FakeDialogs dialogs;
    FakeFileOpener file_opener;
    std::unique_ptr<mde::App> app;
};

}  // namespace mde::testing
