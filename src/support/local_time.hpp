// The local clock as text, for log lines and backup names.
#pragma once

#include <string>

namespace mde {

// The current local time formatted with a strftime format,
// for example "%Y-%m-%d %H:%M:%S".
std::string local_time_text(const char* format);

}  // namespace mde
