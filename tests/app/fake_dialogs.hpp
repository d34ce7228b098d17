// Dialogs answered by the test: each question is recorded with the log as it
// stood when the dialog opened, and answered from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.hpp"
#include "app/file_opener.hpp"
#include "support/work_dir.hpp"

namespace mde::testing {

struct AskedDialog {
    std::string kind;  // "open", "save", "folder", "error", "yes_no", "yes_no_cancel"
    std::string title;
    std::string message;
    std::string default_extension;
    std::vector<mde::FileType> filetypes;
    std::string log_when_shown;  // app.log's content when the dialog opened
    std::string default_button;  // "yes" or "no" for the yes/no questions
};

class FakeDialogs : public mde::Dialogs {
  public:
    std::vector<AskedDialog> asked;
    // Answers for the file and folder dialogs in order; nothing (or none left) cancels.
    std::deque<std::optional<std::string>> paths;
    std::deque<bool> yes_no_answers;
    // Answers for the yes/no/cancel questions in order; none left cancels.
    std::deque<mde::Answer> yes_no_cancel_answers;

    std::optional<std::string> ask_open_path(const std::string& title,
                                             const std::vector<mde::FileType>& filetypes) override {
        record({"open", title, "", "", filetypes, "", ""});
        return next_path();
    }
    std::optional<std::string> ask_save_path(const std::string& title,
                                             const std::string& default_extension,
                                             const std::vector<mde::FileType>& filetypes) override {
        record({"save", title, "", default_extension, filetypes, "", ""});
        return next_path();
    }
    std::optional<std::string> ask_folder(const std::string& title) override {
        record({"folder", title, "", "", {}, "", ""});
        return next_path();
    }
    void show_error(const std::string& title, const std::string& message) override {
        record({"error", title, message, "", {}, "", ""});
    }
    bool ask_yes_no(const std::string& title, const std::string& message,
                    mde::DefaultButton default_button) override {
        record({"yes_no",
                title,
                message,
                "",
                {},
                "",
                default_button == mde::DefaultButton::No ? "no" : "yes"});
        if (yes_no_answers.empty()) {
            return false;
        }
        bool answer = yes_no_answers.front();
        yes_no_answers.pop_front();
        return answer;
    }

    mde::Answer ask_yes_no_cancel(const std::string& title, const std::string& message) override {
        record({"yes_no_cancel", title, message, "", {}, "", ""});
        if (yes_no_cancel_answers.empty()) {
            return mde::Answer::Cancel;
        }
        mde::Answer answer = yes_no_cancel_answers.front();
        yes_no_cancel_answers.pop_front();
        return answer;
    }

    std::vector<AskedDialog> of_kind(const std::string& kind) const {
        std::vector<AskedDialog> found;
        for (const AskedDialog& dialog : asked) {
            if (dialog.kind == kind) {
                found.push_back(dialog);
            }
        }
        return found;
    }

  private:
    void record(AskedDialog dialog) {
        dialog.log_when_shown = read_file("app.log");
        asked.push_back(std::move(dialog));
    }
    std::optional<std::string> next_path() {
        if (paths.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> path = paths.front();
        paths.pop_front();
        return path;
    }
};

class FakeFileOpener : public mde::FileOpener {
  public:
    std::vector<std::string> opened;
    // Why the next openings fail; nothing: they succeed.
    std::optional<std::string> failure;
    std::optional<std::string> open(const std::string& path) noexcept override {
        opened.push_back(path);
        return failure;
    }
};

}  // namespace mde::testing
