// Paths travel through the editor as UTF-8 text (as the window hands them
// over); these turn them into file-system paths and back on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mde {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// The text after the path's last separator (path_separators()).
std::string_view base_name(std::string_view utf8_path);

// The characters that end a folder's name in a path: "/" and, on Windows,
// also "\" and the ":" of a drive prefix such as "C:".
std::string_view path_separators() noexcept;

}  // namespace mde
