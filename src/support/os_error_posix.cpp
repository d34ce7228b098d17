#include <cerrno>

#include "support/os_error.hpp"

namespace mde {

std::string system_message(const std::error_code& error) {
    return error.message();
}

std::error_code last_os_error() {
    return std::error_code(errno, std::generic_category());
}

// Here the system's own numbers are errno values too.
std::optional<OsErrorNumber> os_error_number(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return OsErrorNumber{OsErrorNumber::Kind::errno_value, error.value()};
    }
    return std::nullopt;
}

}  // namespace mde
