// The parts of ReplacingFile that each operating system does its own way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/native_file.hpp"
#include "support/replacing_file.hpp"

namespace mde {

// Fills in what is known of the file at `target.path`. Throws "cannot write:
// <path>: ..." when it is a directory or anything else that is not a regular
// file, or when it cannot be looked at.
void inspect_existing(ReplacingFile::Target& target);

// Refuses an existing target that may not be written: a read-only one with
// refuse_read_only(), any other in the OS's own words ("cannot write: <path>:
// <OS message>").
void require_writable(const ReplacingFile::Target& target);

// Whether a file could not be made for want of permission.
bool is_permission_error(const std::error_code& error);

// The existing target, opened for writing at given places. Every failure
// throws "cannot write: <path>: <OS message>".
class InPlaceFile {
  public:
    explicit InPlaceFile(const std::filesystem::path& path);
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Takes room on disk for `size` bytes before anything is written, so that
    // a full disk refuses the save with the file whole. A file system that
    // cannot reserve room is written all the same.
    void reserve(std::uint64_t size);
    void write_at(std::uint64_t offset, std::string_view bytes);
    // Cuts the file to `size` bytes.
    void cut(std::uint64_t size);
    // Puts what was written on disk before anything further is written.
    void flush();

  private:
    std::filesystem::path path_;
    NativeFile file_;
};

// Gives the new file at `to` every extended attribute of the target it
// replaces, its access list (system.posix_acl_access) among them. Throws
// "cannot write: <path>: ..." when the access list cannot be kept; other
// attributes that may not be set are passed over with a warning. Windows'
// replace keeps them itself.
void copy_extended_attributes(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts the directory's entries (a rename in it) on disk. A failure no longer
// puts content at risk, so it is passed over.
void sync_directory(const std::filesystem::path& directory) noexcept;

// Throws ReadOnlyFile for the target.
[[noreturn]] void refuse_read_only(const std::filesystem::path& target);

[[noreturn]] void fail_to_write(const std::filesystem::path& target, const std::string& reason);
// Throws FileError "cannot write: <path>: <OS message>".
[[noreturn]] void fail_to_write(const std::filesystem::path& target, const std::error_code& error);
// Throws FileError "cannot write: <path>: <what>: <OS message>".
[[noreturn]] void fail_to_write(const std::filesystem::path& target, const std::string& what,
                                const std::error_code& error);

}  // namespace mde
