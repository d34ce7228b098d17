/*
 * Wraps Tk's standard open, save and folder dialogs and its message box, each parented to the main
 * window ".". A cancelled file or folder dialog answers an empty text, which becomes no value;
 * message-box answers become a bool or an Answer.
 */
#include "app/tk_dialogs.hpp"

namespace mde {

namespace {

// -filetypes takes a list of {label patterns} pairs.
tk::List filetypes_option(const std::vector<FileType>& filetypes) {
    std::vector<tk::Word> pairs;
    pairs.reserve(filetypes.size());
    for (const FileType& type : filetypes) {
        // Each type becomes a two-word list, so a label "JSON" with pattern "*.json" gives {JSON
        // *.json}, and the outer list holds these pairs in the given order.
        pairs.emplace_back(tk::List{type.label, type.pattern});
    }
    return tk::List(std::move(pairs));
}

// The file dialogs answer an empty text when the user cancels.
std::optional<std::string> chosen(std::string path) {
    // Any chosen path is non-empty, so only a cancel maps to nullopt.
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::string> TkDialogs::ask_open_path(const std::string& title,
                                                    const std::vector<FileType>& filetypes) {
    return chosen(tk_.call({"tk_getOpenFile", "-parent", ".", "-title", title, "-filetypes",
                            filetypes_option(filetypes)}));
}

std::optional<std::string> TkDialogs::ask_save_path(const std::string& title,
                                                    const std::string& default_extension,
                                                    const std::vector<FileType>& filetypes) {
    return chosen(tk_.call({"tk_getSaveFile", "-parent", ".", "-title", title, "-defaultextension",
                            default_extension, "-filetypes", filetypes_option(filetypes)}));
}

std::optional<std::string> TkDialogs::ask_folder(const std::string& title) {
    // With -mustexist set, the dialog accepts only a folder that already exists.
    return chosen(
        tk_.call({"tk_chooseDirectory", "-parent", ".", "-title", title, "-mustexist", "1"}));
}

void TkDialogs::show_error(const std::string& title, const std::string& message) {
    tk_.call({"tk_messageBox", "-parent", ".", "-icon", "error", "-type", "ok", "-title", title,
              "-message", message});
}

bool TkDialogs::ask_yes_no(const std::string& title, const std::string& message,
                           DefaultButton default_button) {
    // Only the answer "yes" gives true; any other answer gives false.
    return tk_.call({"tk_messageBox", "-parent", ".", "-icon", "question", "-type", "yesno",
                     "-default", default_button == DefaultButton::No ? "no" : "yes", "-title",
                     title, "-message", message}) == "yes";
}

Answer TkDialogs::ask_yes_no_cancel(const std::string& title, const std::string& message) {
    const std::string answer =
        tk_.call({"tk_messageBox", "-parent", ".", "-icon", "question", "-type", "yesnocancel",
                  "-title", title, "-message", message});
    if (answer == "yes") {
        return Answer::Yes;
    }
    // An answer that is neither "yes" nor "no" counts as Cancel.
    return answer == "no" ? Answer::No : Answer::Cancel;
}

}  // namespace mde
