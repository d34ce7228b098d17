/*
 * Converts a time_t to the local calendar time with the reentrant localtime_r, keeping a
 * zero-filled result if it fails.
 */
#include "support/local_time.hpp"

namespace mde {

std::tm local_calendar_time(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace mde
