/*
 * Formats the current local time into a 128-byte buffer; a result too long for it comes back
 * empty.
 */
#include "support/local_time.hpp"

namespace mde {

std::string local_time_text(const char* format) {
    const std::tm local = local_calendar_time(std::time(nullptr));
    char buffer[128];
    std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

}  // namespace mde
