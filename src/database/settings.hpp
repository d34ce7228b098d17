// The settings file "config.json" in the working directory. The editor reads
// and sets "last_json", the database opened again at the next start,
// "recent_json", the databases opened or saved last, and the
// window's last place: "window_geometry" ("WxH+X+Y", its place when not
// maximized), "window_maximized" (true or false), "divider" (the list
// pane's width in pixels) and "list_column" (the width of the list's artist
// column, in pixels). Every other member is carried through in its place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "json/value.hpp"

namespace mde {

inline constexpr const char* CONFIG_FILE = "config.json";

// What the file holds; an empty object when it is missing, or when it cannot
// be read or parsed (then with a "[WARN] config load failed: " line).
json::Value load_config();

// Replaces the file with cfg laid out with two-space indentation, atomically.
// A failure is logged ("[WARN] config save failed: ") and otherwise passed over.
void save_config(const json::Value& cfg);

// The settings as an object; a file holding any other kind of value counts as
// no settings, with a "[WARN] config load failed: " line.
json::Object config_object(json::Value cfg);

// "last_json" when it is text; nothing when it is missing, or (with a
// "[WARN] config load failed: " line) when it is any other kind of value.
std::optional<std::string> configured_last_json();

// The databases opened or saved last, kept in "recent_json", newest first.
inline constexpr std::size_t RECENT_LIMIT = 8;

// `recent` with `path` put first, any other mention of it taken out, and no
// more than RECENT_LIMIT paths.
std::vector<std::string> recent_with(std::vector<std::string> recent, const std::string& path);

// "recent_json"'s texts; other elements are passed over. Nothing when it is
// missing, or (with a "[WARN] config load failed: " line) not an array.
std::vector<std::string> configured_recent_json();

// remember_last_json(), and `path` put first in "recent_json".
void remember_database(const std::string& path);

// Reads the settings afresh, sets "last_json" to path (in its place, or as the
// last member) and writes them back. A file that could not be read, or that
// holds no object, is first copied to "config.json.unreadable" (or "_2",
// "_3", ... when that is taken), with a "[WARN] " line; when no copy can be
// made it is left as it was.
void remember_last_json(const std::string& path);

// The window's remembered place; a member that is missing is nothing, as is
// every member of a file that cannot be read (configured_last_json() warns of
// that); one of another kind (or a divider that is no whole number from 0 up) is nothing
// with a "[WARN] config load failed: " line.
struct WindowSettings {
    std::optional<std::string> geometry;
    std::optional<int> divider;
    bool maximized = false;
    std::optional<int> list_column;
};
WindowSettings configured_window();

// Sets "window_geometry" (when given: a maximized window keeps the place it
// had before), "window_maximized" and "divider" as remember_last_json() sets
// its member.
void remember_window(const std::optional<std::string>& geometry, bool maximized, int divider,
                     int list_column);

// The size ("WxH") of the data check's window, "check_window_size": read and
// set as the window's place is.
std::optional<std::string> configured_check_window_size();
void remember_check_window_size(const std::string& size);

}  // namespace mde
