/*
 * On POSIX only the slash separates folder names.
 */
#include "support/paths.hpp"

namespace mde {

std::string_view path_separators() noexcept {
    return "/";
}

}  // namespace mde
