// Opening a file for the user with the desktop's application (the log button).
// Behind an interface so that tests see what would be opened.
#pragma once

#include <string>

namespace mde {

class FileOpener {
  public:
    virtual ~FileOpener() = default;
    // Never fails: a file that cannot be opened is passed over.
    virtual void open(const std::string& path) noexcept = 0;
};

class DesktopFileOpener : public FileOpener {
  public:
    void open(const std::string& path) noexcept override;
};

}  // namespace mde
