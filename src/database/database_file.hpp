// The database file: read and validate, write in the fixed layout, back up.
#pragma once

#include <cstddef>
#include <string>

#include "json/value.hpp"

namespace mde {

// Reads and validates a database. Returns the whole top-level object (a Value
// of kind Object holding "data_ver" and an array "data"). Throws
// std::runtime_error with a readable text naming the file: the OS message with
// the path, the UTF-8 decoder's or JSON parser's message (with line and
// column), or the path, ": " and
// "JSONフォーマットが不正です（{data_ver, data: []} 必須）". Removes the
// temporary files that saves of the database, killed part-way through, left
// beside it.
json::Value read_json(const std::string& path);

// Writes {"data_ver": data_ver, "data": entries} with every entry's 40 known
// keys first, in KEY_ORDER, then its other members. Replaces the file
// atomically: on any failure the file on disk is as it was. A file that is
// not writable is refused; one that has further names, or whose folder is
// not writable, is written in place with the whole content built first (and
// a warning logged), so that a failure part-way through can cut it short. Throws
// std::runtime_error naming the missing key, the entry that is not an object,
// the text that cannot be written, or the OS error with the path.
void write_json(const std::string& path, const json::Value& data_ver, const json::Array& entries);

// Proves that the file written by write_json() with `entries` entries reads
// back as what was meant: UTF-8 JSON whose top-level object holds "data" with
// that many elements. One reading that keeps nothing. Throws
// std::runtime_error naming the file: the reader's errors, or "<path>: the
// written file holds N entries where M were written".
void check_written_json(const std::string& path, std::size_t entries);

// Copies the database to "music_data_backup_<%Y%m%d_%H%M%S>.json" beside it,
// or, when that name is taken, to the first free "..._<stamp>_2.json",
// "_3", ...: a backup never replaces another. The copy keeps the database's
// modification time and permission bits, and is whole or absent. Logs the
// outcome; never throws.
void backup_json(const std::string& path) noexcept;

}  // namespace mde
