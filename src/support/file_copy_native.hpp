// Filling a copy with the bytes of its source, the part of file_copy.cpp that
// each operating system does its own way: with the system's own copy, which
// can share the blocks on a file system that allows it and otherwise copies
// inside the system, without the bytes passing through this program.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace mde {

// Makes the regular file `to`, which exists, is empty and is closed, hold
// the bytes of `source` (opened from `from`, read from its start), and puts
// them on disk. Throws std::runtime_error: "cannot read: <from>: <OS
// message>" or "cannot write: <reported_to>: <OS message>".
void copy_file_contents(std::FILE* source, const std::filesystem::path& from,
                        const std::filesystem::path& to, const std::string& reported_to);

}  // namespace mde
