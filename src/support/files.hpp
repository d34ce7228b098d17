// The one place where the editor opens files by their UTF-8 paths: the
// database, the settings file, the log and chart files all come through here,
// so every failure names the path and carries the OS's own message.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace mde {

// The line end of text files that people read on this system: CR LF on
// Windows, LF elsewhere (the build says which).
inline constexpr std::string_view NATIVE_LINE_END = MDE_CRLF_LINE_ENDS ? "\r\n" : "\n";

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading bytes. Never waits: a FIFO, a device or a
// socket is refused ("cannot open: <path>: not a regular file"), as is a
// directory ("cannot open: <path>: Is a directory"). Throws
// std::runtime_error "cannot open: <path>: <OS message>" otherwise.
FilePtr open_for_reading(const std::string& utf8_path);

// Opens a regular file for appending bytes, creating it when it is missing.
// Refuses and throws like open_for_reading.
FilePtr open_for_appending(const std::string& utf8_path);

// Reads up to `size` bytes into `buffer`; returns how many came (fewer only at
// the end of the file). Throws std::runtime_error "cannot read: <path>: <OS
// message>".
std::size_t read_some(std::FILE* file, char* buffer, std::size_t size,
                      const std::string& utf8_path);

// The whole content of a file. Throws like open_for_reading and read_some.
std::string read_file(const std::string& utf8_path);

// Whether anything (a file, a directory, a link to one) is at the path. A path
// that names nothing, for being missing, for having a NUL in it, or for passing
// through a file as if it were a directory, is not there. A check that fails
// for any other reason (no permission to look, a loop of links, a name too
// long) throws std::runtime_error "cannot check: <path>: <OS message>": it is
// not known whether the path exists.
bool path_exists(const std::string& utf8_path);

// Run by the administrator, gives the file at `utf8_path` the owner and group
// of the file at `utf8_model`, so that a copy made for a user stays theirs.
// Anywhere else, and on any failure, nothing happens.
void take_owner_of(const std::string& utf8_path, const std::string& utf8_model) noexcept;

}  // namespace mde
