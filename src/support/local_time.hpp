// The local clock as text, for log lines and backup names.
#pragma once

#include <ctime>
#include <string>

namespace mde {

// The current local time formatted with a strftime format,
// for example "%Y-%m-%d %H:%M:%S".
std::string local_time_text(const char* format);

// The time in the local time zone, as each system's own thread-safe call
// gives it (local_time_posix.cpp, local_time_windows.cpp).
std::tm local_calendar_time(std::time_t time);

}  // namespace mde
