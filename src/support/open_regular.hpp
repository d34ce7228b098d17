// Opening a regular file by its UTF-8 path, the part of files.cpp that each
// operating system does its own way.
#pragma once

#include <string>

#include "support/files.hpp"

namespace mde {

// Opens the file with the stdio `mode` ("rb" or "ab"); refuses a directory
// and anything that is not a regular file. Throws std::runtime_error.
FilePtr open_regular(const std::string& utf8_path, const char* mode);

[[noreturn]] void throw_not_regular(const std::string& utf8_path);

}  // namespace mde
