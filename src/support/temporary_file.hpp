// A new file that is written under a hidden name beside the file it is named
// after, and takes a real name only once it is complete and on disk: whoever
// looks at the real name sees the old file or the new one, never a part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "support/byte_sink.hpp"
#include "support/native_file.hpp"

namespace mde {

// The owner and group of a file, by their numbers.
struct FileOwner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
};

class TemporaryFile : public ByteSink {
  public:
    // Creates ".<name>.<machine>.<process id>-<n>.tmp" in the directory of
    // `named_after`, the machine being the host name (with the PID namespace).
    // Every failure throws FileError "cannot write: <reported_path>: <OS
    // message>", so that it names the file the user knows.
    TemporaryFile(const std::filesystem::path& named_after, std::string reported_path);
    // Removes the file unless it has taken a real name.
    ~TemporaryFile() override;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view bytes) override;

    // Gives the file the owner and group (when given, as far as this process
    // may: else the group alone, else neither) and then the permission bits
    // (when given), puts it on disk and closes it. Windows keeps neither.
    void finish(std::optional<unsigned> mode, std::optional<FileOwner> owner = std::nullopt);

    const std::filesystem::path& path() const { return path_; }

    // Renames the finished file over `target`. Throws "cannot replace: ...".
    void move_over(const std::filesystem::path& target);

    // Renames the finished file to `target` when nothing is there; false, and
    // the file stays, when anything already has that name.
    bool move_to_new_name(const std::filesystem::path& target);

  private:
    [[noreturn]] void fail(std::string_view what, const std::error_code& error) const;
    void close();

    std::filesystem::path path_;
    std::string reported_path_;
    NativeFile file_ = NO_NATIVE_FILE;
    std::size_t size_ = 0;  // bytes written so far
    bool moved_ = false;
};

// Removes the temporary files named after `named_after` that a save killed
// part-way through left behind: those of this machine whose process has
// ended, and any older than a day. Files of a process that still runs, of
// another machine (or container) younger than a day, and anything that is
// not a regular file, stay.
// Failures are passed over: they cost disk space, not data.
void remove_leftover_temporaries(const std::filesystem::path& named_after) noexcept;

}  // namespace mde
