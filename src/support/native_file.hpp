// An open file as the operating system names it, laid out alike on every
// system so that headers shared by all of them can hold one: a descriptor on
// POSIX, a HANDLE on Windows. Only a system's own files
// (descriptor_posix.hpp, native_file_windows.hpp) turn it back.
#pragma once

#include <cstdint>

namespace mde {

enum class NativeFile : std::intptr_t {};

// No file: -1 is no descriptor on POSIX and INVALID_HANDLE_VALUE on Windows.
inline constexpr NativeFile NO_NATIVE_FILE{-1};

}  // namespace mde
