// The parts of ReplacingFile that each operating system does its own way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/replacing_file.hpp"

namespace mde {

// Fills in what is known of the file at `target.path`. Throws "cannot write:
// <path>: ..." when it is a directory or anything else that is not a regular
// file, or when it cannot be looked at.
void inspect_existing(ReplacingFile::Target& target);

// Throws "cannot write: <path>: <OS message>" when the existing target may not
// be written, in the OS's own words.
void require_writable(const ReplacingFile::Target& target);

// Whether a file could not be made for want of permission.
bool is_permission_error(const std::error_code& error);

// Writes `content` over the existing target from its first byte, cuts it to
// that length and puts it on disk. Throws "cannot write: <path>: ...".
void write_in_place(const ReplacingFile::Target& target, std::string_view content);

// Puts the directory's entries (a rename in it) on disk. A failure no longer
// puts content at risk, so it is passed over.
void sync_directory(const std::filesystem::path& directory) noexcept;

[[noreturn]] void fail_to_write(const std::filesystem::path& target, const std::string& reason);

}  // namespace mde
