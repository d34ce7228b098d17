// The running processes as far as temporary files need them.
#pragma once

#include <cstdint>

namespace mde {

// This process's id.
std::uint64_t process_id();

// Whether a process of that id runs now, whoever it belongs to.
bool process_runs(std::uint64_t id);

}  // namespace mde
