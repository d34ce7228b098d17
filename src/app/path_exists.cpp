/*
 * Answers whether a UTF-8 path exists, turning every failure into false.
 */
#include "app/path_exists.hpp"

#include <filesystem>

#include "support/paths.hpp"

namespace mde {

bool path_exists(const std::string& utf8_path) noexcept {
    if (utf8_path.find('\0') != std::string::npos) {
        return false;
    }
    try {
        // With the error_code overload, a failed test gives false; the catch covers a conversion
        // that throws.
        std::error_code error;
        return std::filesystem::exists(path_from_utf8(utf8_path), error);
    } catch (...) {
        return false;
    }
}

}  // namespace mde
