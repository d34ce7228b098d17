// The names of temporary files, shared by the file code of every system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mde {

// This machine, as temporary file names carry it: the host name and, where
// the system has them, the PID namespace.
std::string temporary_file_machine();

// ".<file_name>.<machine>.<process>-<n>.tmp".
std::string temporary_file_name(std::string_view file_name, std::string_view machine,
                                std::uint64_t process, unsigned n);

// A fresh temporary file name beside `named_after`, of this machine and process.
std::filesystem::path temporary_name(const std::filesystem::path& named_after);

// Counts the temporary files of this process that exist now: one is made
// (+1) or gone (-1).
void count_live_temporaries(int change);

}  // namespace mde
