// The paths of a drop of files, without the window: mending what the drop
// layer did to them, and which of them a drop target takes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mde::editor {

// tkdnd on X11 hands over a path's UTF-8 bytes as one character each. A path
// whose characters all fit in a byte, with at least one above ASCII, and
// whose bytes then read as UTF-8 is turned back; any other path stays as it
// came.
std::string repaired_path(const std::string& path);

// Whether the path, lower-cased, ends with one of the extensions (".bms").
bool has_extension(std::string_view path, std::initializer_list<std::string_view> extensions);

// The drop-hint label takes a ".bms" chart; the BMS drop area a ".bms",
// ".bme" or ".bml" one. Only the name is looked at here.
bool hint_label_takes(std::string_view path);
// Either target opens a dropped ".json" file as the database.
bool is_database_path(std::string_view path);
bool drop_area_takes(std::string_view path);

}  // namespace mde::editor
