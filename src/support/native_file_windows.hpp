// NativeFile as Windows' HANDLE.
#pragma once

#include <cstdint>

#include "support/native_file.hpp"
#include "support/windows_api.hpp"

namespace mde {

// Reverses native_file(): the stored intptr_t is reinterpreted as the handle pointer, so
// NO_NATIVE_FILE becomes a handle of value -1.
inline HANDLE handle_of(NativeFile file) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file));
}

// Keeps the handle's pointer bits as an intptr_t, which handle_of() gives back unchanged.
inline NativeFile native_file(HANDLE handle) {
    return static_cast<NativeFile>(reinterpret_cast<std::intptr_t>(handle));
}

}  // namespace mde
