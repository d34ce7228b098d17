// Replacing a file as a whole: the new content goes to a fresh file beside the
// target and takes the target's place only once it is complete and on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/byte_sink.hpp"
#include "support/temporary_file.hpp"

namespace mde {

// Until commit() the target is untouched; destroyed without a successful
// commit(), the file removes what it wrote. Every failure throws
// std::runtime_error with the OS message and the target's path.
class ReplacingFile : public ByteSink {
  public:
    // Fails at once when the target is a directory or anything else that is
    // not a regular file (a FIFO, a device), or when the new file cannot be
    // created (a missing directory, no permission). Removes what earlier
    // writes of the same target, killed part-way through, left beside it.
    explicit ReplacingFile(const std::string& utf8_path);

    void write(std::string_view chunk) override { temporary_.write(chunk); }

    // Puts the written content on disk, gives it the permission bits of the
    // file it replaces (a new file keeps the default ones), and renames it
    // over the target.
    void commit();

    // What is replaced, and the permission bits it has (none when it is new).
    struct Target {
        std::filesystem::path path;
        std::optional<unsigned> mode;
    };

  private:
    Target target_;
    TemporaryFile temporary_;
};

}  // namespace mde
