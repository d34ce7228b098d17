// The parts of ReplacingFile that each operating system does its own way.
#pragma once

#include <filesystem>
#include <string>

#include "support/replacing_file.hpp"

namespace mde {

// Fills in what is known of the file at `target.path`. Throws "cannot write:
// <path>: ..." when it is a directory or anything else that is not a regular
// file, or when it cannot be looked at.
void inspect_existing(ReplacingFile::Target& target);

// Puts the directory's entries (a rename in it) on disk. A failure no longer
// puts content at risk, so it is passed over.
void sync_directory(const std::filesystem::path& directory) noexcept;

[[noreturn]] void fail_to_write(const std::filesystem::path& target, const std::string& reason);

}  // namespace mde
