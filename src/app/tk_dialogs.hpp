// The dialogs of the window toolkit: the platform's file dialogs and message boxes.
#pragma once

#include "app/dialogs.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// Answers the Dialogs interface by running commands in the Tk interpreter it holds.
class TkDialogs : public Dialogs {
  public:
    // Marked explicit, so an Interp is never silently converted into a TkDialogs.
    explicit TkDialogs(tk::Interp& tk) : tk_(tk) {}

    std::optional<std::string> ask_open_path(const std::string& title,
                                             const std::vector<FileType>& filetypes) override;
    std::optional<std::string> ask_save_path(const std::string& title,
                                             const std::string& default_extension,
                                             const std::vector<FileType>& filetypes) override;
    std::optional<std::string> ask_folder(const std::string& title) override;
    void show_error(const std::string& title, const std::string& message) override;
    bool ask_yes_no(const std::string& title, const std::string& message,
                    DefaultButton default_button) override;
    Answer ask_yes_no_cancel(const std::string& title, const std::string& message) override;

  private:
    // A reference, not owned: the interpreter must outlive this object, and the reference member
    // removes copy assignment.
    tk::Interp& tk_;
};

}  // namespace mde
