// The modal dialogs the editor shows: file and folder choice, error, yes/no and
// yes/no/cancel. Behind one interface so that tests can answer them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mde {

struct FileType {
    std::string label;    // "JSON"
    std::string pattern;  // "*.json"
};

enum class Answer { Yes, No, Cancel };

// The button that Return presses when the dialog opens.
enum class DefaultButton { Yes, No };

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> ask_open_path(const std::string& title,
                                                     const std::vector<FileType>& filetypes) = 0;
    virtual std::optional<std::string> ask_save_path(const std::string& title,
                                                     const std::string& default_extension,
                                                     const std::vector<FileType>& filetypes) = 0;
    // The platform's folder dialog: the chosen folder, or nothing when the
    // user cancels.
    virtual std::optional<std::string> ask_folder(const std::string& title) = 0;
    virtual void show_error(const std::string& title, const std::string& message) = 0;
    virtual bool ask_yes_no(const std::string& title, const std::string& message,
                            DefaultButton default_button) = 0;
    // はい, いいえ or キャンセル; closing the dialog counts as キャンセル.
    virtual Answer ask_yes_no_cancel(const std::string& title, const std::string& message) = 0;
};

}  // namespace mde
