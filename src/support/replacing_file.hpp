// Replacing a file as a whole: the new content goes to a fresh file beside the
// target and takes the target's place only once it is complete and on disk.
// Where that cannot be, because the folder may not be written or the file has
// further names that must see the new content, the content is built whole in
// memory first and then written over the file in place.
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
    // not a regular file (a FIFO, a device), when it may not be written (also
    // when it has no write permission for anyone: not even an administrator
    // replaces it), or when the new file cannot be created (a missing
    // directory, no permission where the target is not there or not
    // writable). Removes what earlier writes of the same target, killed
    // part-way through, left beside it.
    explicit ReplacingFile(const std::string& utf8_path);

    void write(std::string_view chunk) override;

    // Puts the written content on disk with the permission bits, owner and
    // group of the file it replaces (a new file keeps the default ones) and
    // renames it over the target. Written in place instead, it logs a warning
    // that the save was not atomic, then writes and flushes.
    void commit();

    // Whether commit() writes over the target in place.
    bool in_place() const { return !temporary_.has_value(); }

    // What is replaced: its permission bits, owner and group, and how many
    // names it has (nothing and 0 when it is new).
    struct Target {
        std::filesystem::path path;
        std::optional<unsigned> mode;
        std::optional<FileOwner> owner;
        unsigned links = 0;
    };

  private:
    Target target_;
    std::optional<TemporaryFile> temporary_;
    std::string in_place_reason_;
    std::string content_;  // the whole content, when written in place
};

// Removes what saves of the file at `utf8_path` (the file a link leads to),
// killed part-way through, left beside it. Never fails.
void remove_leftovers_of_saves(const std::string& utf8_path) noexcept;

}  // namespace mde
