// Whether a file or directory exists at a path the user chose or configured.
#pragma once

#include <string>

namespace mde {

// Never fails: a path that cannot be tested, or that holds a NUL character
// (which names no file), does not exist.
bool path_exists(const std::string& utf8_path) noexcept;

}  // namespace mde
