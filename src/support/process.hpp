// The running processes as far as temporary files need them.
#pragma once

#include <cstdint>
#include <string>

namespace mde {

// This process's id.
std::uint64_t process_id();

// The machine's name ("" when it cannot be had).
std::string host_name();

// What tells apart the processes of one machine that count their ids apart
// (on Linux, the PID namespace: a container); "" elsewhere.
std::string process_namespace();

// Whether a process of that id runs now, whoever it belongs to.
bool process_runs(std::uint64_t id);

}  // namespace mde
