// The database file: read and validate, write in the fixed layout, back up.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "json/value.hpp"
#include "support/content_digest.hpp"

namespace mde {

// Reads and validates a database. Returns the whole top-level object (a Value
// of kind Object holding "data_ver" and an array "data"). Throws
// std::runtime_error with a readable text naming the file: the OS message with
// the path, the UTF-8 decoder's or JSON parser's message (with line and
// column), or the path, ": " and
// "JSONフォーマットが不正です（{data_ver, data: []} 必須）", or, for the
// remains of a save that was written in place and interrupted, a text that
// says so and names its backup. Removes the
// temporary files that saves of the database, killed part-way through, left
// beside it.
json::Value read_json(const std::string& path);

// What a write made: the fingerprint of its bytes, and whether it wrote
// something at the reader's limits (a whole number with more digits than the
// reader takes, deep nesting), which a reading of the file then refuses with
// the reader's own words.
struct WrittenJson {
    ContentFingerprint bytes;
    bool near_reader_limits = false;
};

// Writes {"data_ver": data_ver, "data": entries} with every entry's 40 known
// keys first, in KEY_ORDER, then its other members; a lone surrogate is
// written as its escape. Everything that refuses the write is decided before
// the file is touched: an entry that is not an object or lacks a known key
// (named), a read-only file (ReadOnlyFile), anything but a regular file. The
// file is replaced atomically: on any failure it is as it was. One that has
// further names, or whose folder is not writable, is written in place
// instead, streamed, with a mark at its head until the rest is on disk (see
// interrupted_save.hpp): at no moment does it read as a torn database.
// Throws std::runtime_error with the OS error and the path. Returns what
// check_written_json() compares the file with.
WrittenJson write_json(const std::string& path, const json::Value& data_ver,
                       const json::Array& entries);

// What a save did: where its backup went (none for a new file, or when a
// backup beside a file that is replaced whole could not be made), whether
// the file was written in place, and the fingerprint of what it wrote.
struct SavedDatabase {
    std::optional<std::string> backup;
    bool in_place = false;
    WrittenJson written;
};

// The save command's file work: everything that can refuse the save is
// decided first, as write_json() does; then an existing file is backed up;
// then it is written. A file written in place is never written without a
// backup: beside it, else in the working directory, else the save is refused
// ("バックアップを作成できないため、保存しませんでした：<path>") with nothing
// written. A file replaced whole is written even when its backup fails (the
// failure is logged).
SavedDatabase save_json(const std::string& path, const json::Value& data_ver,
                        const json::Array& entries);

// Proves that the file just written by write_json() or save_json() holds
// the bytes they made (`written`), and so the JSON that the editor meant: the
// file read back once and its fingerprint compared, nothing kept; parsed
// too, keeping nothing, where the write came near the reader's limits.
// Throws std::runtime_error naming the file: the OS message when it cannot be
// read, "<path>: the written file differs from what was written" with the
// sizes when they differ, or the reader's error.
void check_written_json(const std::string& path, const WrittenJson& written);

// Copies the database to "music_data_backup_<%Y%m%d_%H%M%S>.json" beside it,
// or, when that name is taken, to the first free "..._<stamp>_2.json",
// "_3", ...: a backup never replaces another. The copy keeps the database's
// modification time and permission bits, and is whole or absent. Logs the
// outcome; returns the backup's path, or nothing when it failed; never throws.
std::optional<std::string> backup_json(const std::string& path) noexcept;

// The same beside the database, else in the working directory; throws the
// save's refusal when neither can be written.
std::string backup_before_writing_in_place(const std::string& path);

}  // namespace mde
