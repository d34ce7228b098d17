// The mark that stands at the head of a database while it is written in place:
// a file that still holds it is the remains of a save that did not finish.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mde {

// The mark for a save whose backup lies at `backup` ("" for none). Its first
// byte is no UTF-8, so no reader takes the file for JSON.
std::string interrupted_save_mark(const std::string& backup);

// Whether `head`, the first bytes of a file (at least kInterruptedSaveMarkMax
// of them when the file has so many), is such a mark; the backup it names, ""
// for none.
std::optional<std::string> interrupted_save_backup(std::string_view head);

inline constexpr std::size_t kInterruptedSaveMarkMax = 1024;

}  // namespace mde
