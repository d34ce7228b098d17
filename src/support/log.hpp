// The activity log: one time-stamped line per event, in "app.log" in the
// working directory, moved aside to "app_N.log" when it reaches 1000 lines.
#pragma once

#include <string_view>

namespace mde {

inline constexpr const char* LOG_FILE = "app.log";
inline constexpr int LOG_ROTATE_LINES = 1000;

// Appends "<local time> <msg>" and a line break. Never throws and never
// reports a failure: a message that cannot be written is lost.
void log(std::string_view msg) noexcept;

// Moves "app.log" to the first free "app_N.log" (N = 2, 3, ...) when it holds
// LOG_ROTATE_LINES lines or more. Throws when the rename fails.
void rotate_if_needed();

}  // namespace mde
