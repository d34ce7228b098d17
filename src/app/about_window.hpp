// バージョン情報: a small window beside the main one, not modal, that names
// the program, its version and its licence, and what it is made of with
// versions and licences: the components carried inside the program or, where
// it runs on the system's libraries, those. The licence text of the row
// picked in the list is shown below it.
#pragma once

#include <string>
#include <vector>

#include "support/tk/interp.hpp"

namespace mde {

struct AboutRow {
    std::string name;
    std::string version;
    std::string licence;
    std::string text;  // the licence's text, or where to find it
};

// The rows of バージョン情報: the program itself first, then the components it
// carries, or the system's libraries it runs on when it carries none.
std::vector<AboutRow> about_rows(tk::Interp& tk);

class AboutWindow {
  public:
    explicit AboutWindow(tk::Interp& tk);
    ~AboutWindow();
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;

    // Opens the window, or brings it to the front when it is open.
    void show();
    bool is_open() const;

    const std::string path = ".about";
    const std::string components = path + ".body.components";
    const std::string licence_text = path + ".body.licence.text";
    const std::string close_button = path + ".body.close";

  private:
    void build();
    // Shows the licence text of the row selected in the list.
    void show_selected_licence();

    tk::Interp& tk_;
    std::vector<AboutRow> rows_;
    std::vector<tk::Command> commands_;
};

}  // namespace mde
