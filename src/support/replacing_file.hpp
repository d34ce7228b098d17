// Replacing a file as a whole: the new content goes to a fresh file beside the
// target and takes the target's place only once it is complete and on disk.
// Where that cannot be, because the folder may not be written or the file has
// further names that must see the new content, the file is written in place
// so that no moment of the write leaves it readable as the old or new content
// torn: its head is a mark that the caller chooses until everything else is
// on disk, and the real head is written last.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/byte_sink.hpp"
#include "support/temporary_file.hpp"

namespace mde {

// A save refused because the file may not be written:
// "読み取り専用のファイルには保存できません：<path>".
class ReadOnlyFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InPlaceFile;

// Until commit() the target is untouched (written in place: until
// start_in_place()); destroyed without a successful
// commit(), the file removes what it wrote. Every failure throws
// std::runtime_error with the OS message and the target's path.
class ReplacingFile : public ByteSink {
  public:
    // Fails at once when the target is a directory or anything else that is
    // not a regular file (a FIFO, a device), when it may not be written (also
    // when it has no write permission for anyone: not even an administrator
    // replaces it; ReadOnlyFile), or when the new file cannot be created (a missing
    // directory, no permission where the target is not there or not
    // writable). Removes what earlier writes of the same target, killed
    // part-way through, left beside it.
    explicit ReplacingFile(const std::string& utf8_path);
    ~ReplacingFile() override;

    // Written in place, this comes before the first write: it logs a
    // warning that the save is not atomic, takes room for `size` bytes, and
    // puts `mark` (a few hundred bytes whose first byte no reader of the
    // content takes) over the file's head, on disk. The content's own head
    // waits in memory until commit().
    void start_in_place(std::uint64_t size, std::string_view mark);

    void write(std::string_view chunk) override;

    // Puts the written content on disk with the permission bits, owner and
    // group of the file it replaces (a new file keeps the default ones) and
    // renames it over the target. Written in place instead, it cuts the file
    // to the content's size, puts it on disk, then writes the content's head
    // over the mark and puts that on disk.
    void commit();

    // Whether the content is written over the target in place.
    bool in_place() const { return !temporary_.has_value(); }
    // Whether a file is there to be replaced.
    bool replaces_existing() const { return target_.links > 0; }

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
    // Written in place: the file, the content's size, its head held back,
    // and how many bytes of the content came so far.
    std::unique_ptr<InPlaceFile> in_place_file_;
    std::uint64_t in_place_size_ = 0;
    std::string head_;
    std::size_t head_size_ = 0;
    std::uint64_t received_ = 0;
};

// Replaces the file at `utf8_path` with `content` through a ReplacingFile;
// written in place, its mark is one byte that no text reader takes.
void replace_file_with(const std::string& utf8_path, std::string_view content);

// Removes what saves of the file at `utf8_path` (the file a link leads to),
// killed part-way through, left beside it. Never fails.
void remove_leftovers_of_saves(const std::string& utf8_path) noexcept;

}  // namespace mde
