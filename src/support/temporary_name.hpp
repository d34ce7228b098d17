// The names of temporary files, shared by the file code of every system.
#pragma once

#include <filesystem>

namespace mde {

// A fresh ".<name>.<process id>-<n>.tmp" beside `named_after`.
std::filesystem::path temporary_name(const std::filesystem::path& named_after);

// Counts the temporary files of this process that exist now: one is made
// (+1) or gone (-1).
void count_live_temporaries(int change);

}  // namespace mde
