// Opening a file for the user with the desktop's application (the log button).
// Behind an interface so that tests see what would be opened.
#pragma once

#include <optional>
#include <string>

namespace mde {

class FileOpener {
  public:
    virtual ~FileOpener() = default;
    // Nothing when the file was handed on; otherwise why not, for the user.
    // Never throws.
    virtual std::optional<std::string> open(const std::string& path) noexcept = 0;
};

class DesktopFileOpener : public FileOpener {
  public:
    std::optional<std::string> open(const std::string& path) noexcept override;
};

}  // namespace mde
