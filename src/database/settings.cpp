/*
 * Reads and writes the settings file. Every reader goes through read_config(), which tells a
 * missing file (empty settings) apart from one that cannot be read or parsed. Only
 * configured_last_json() asks it to warn, so a broken file is reported once and the other getters
 * pass over it quietly. Every setter goes through remember(). It reads the file again, keeps a
 * copy of a file it could not use, sets the given members and replaces the file through
 * save_config(). Members that it does not set stay as they were.
 */
#include "database/settings.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "support/file_copy.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

// Two spaces a level for the settings file, where the database file uses four.
constexpr int kConfigIndent = 2;

void warn_load_failed(const std::string& reason) {
    log("[WARN] config load failed: " + reason);
}

// What the file holds; an empty object when it is missing; nothing, with a
// warning, when it is there but cannot be read or parsed.
std::optional<json::Value> read_config(bool warn = true) {
    try {
        // A missing file is no failure: the settings simply start empty. Open, read and parse
        // errors all land in the catch below.
        if (!path_exists(CONFIG_FILE)) {
            return json::Value(json::Object{});
        }
        return json::parse_file(CONFIG_FILE);
    } catch (const std::exception& e) {
        if (warn) {
            warn_load_failed(e.what());
        }
        return std::nullopt;
    }
}

std::filesystem::path unreadable_copy_name(int n) {
    return path_from_utf8(numbered_name(std::string(CONFIG_FILE) + ".unreadable", n, ""));
}

// A settings file that the editor cannot read may still hold what its user
// wrote by hand: a copy of it is kept before it is replaced. Without the
// copy it is not replaced.
bool keep_unreadable_config() {
    try {
        const std::filesystem::path kept = copy_to_new_name(CONFIG_FILE, unreadable_copy_name);
        log(std::string("[WARN] ") + CONFIG_FILE + " could not be read; kept as " +
            path_to_utf8(kept));
        return true;
    } catch (const std::exception& e) {
        log(std::string("[WARN] config save failed: ") + CONFIG_FILE +
            " could not be read, and no copy of it could be kept: " + e.what());
        // False makes remember() give up, so an unreadable file is never overwritten without a
        // copy.
        return false;
    }
}

}  // namespace

json::Value load_config() {
    std::optional<json::Value> cfg = read_config();
    // A non-object value passes through here unchanged; config_object() is what turns it into
    // empty settings.
    return cfg ? std::move(*cfg) : json::Value(json::Object{});
}

void save_config(const json::Value& cfg) {
    try {
        // to_text() throws UnwritableText for a text with no UTF-8 form. That is caught here along
        // with write failures, and the settings are then left unsaved.
        replace_file_with(CONFIG_FILE, json::to_text(cfg, kConfigIndent));
    } catch (const std::exception& e) {
        log(std::string("[WARN] config save failed: ") + e.what());
    }
}

json::Object config_object(json::Value cfg) {
    if (cfg.is_object()) {
        return std::move(cfg.as_object());
    }
    warn_load_failed(std::string(CONFIG_FILE) + " holds " +
                     std::string(json::kind_name(cfg.kind())) + ", not an object");
    return {};
}

std::optional<std::string> configured_last_json() {
    // This getter reads through load_config(), which warns, so it is the one that reports a file
    // that cannot be read.
    json::Object cfg = config_object(load_config());
    const json::Value* last = cfg.find("last_json");
    if (last == nullptr) {
        return std::nullopt;
    }
    if (!last->is_string()) {
        warn_load_failed("last_json is " + std::string(json::kind_name(last->kind())) +
                         ", not text");
        return std::nullopt;
    }
    return std::string(last->as_string());
}

namespace {

// Reads the settings afresh, sets the members and writes them back; an
// unreadable file is kept first (see remember_last_json()).
void remember(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
    std::optional<json::Value> read = read_config();
    // A missing file reads as an empty object, so it is not copied. Only a failed read or parse,
    // or a value that is no object, leads to a copy.
    const bool replaces_unreadable = !read || !read->is_object();
    // For a non-object file, config_object() warns and returns nothing. The new file then holds
    // only the members set here.
    json::Object cfg = read ? config_object(std::move(*read)) : json::Object{};
    if (replaces_unreadable && !keep_unreadable_config()) {
        return;
    }
    for (const auto& [key, value] : members) {
        cfg.set(key, value);
    }
    save_config(json::Value(std::move(cfg)));
}

}  // namespace

void remember_last_json(const std::string& path) {
    remember({{"last_json", json::Value(path)}});
}

std::vector<std::string> recent_with(std::vector<std::string> recent, const std::string& path) {
    // Every equal entry is removed, not just the first. For example, ["b", "a", "b"] with "b"
    // becomes ["b", "a"].
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    // Cutting from the end drops the oldest paths.
    if (recent.size() > RECENT_LIMIT) {
        recent.resize(RECENT_LIMIT);
    }
    return recent;
}

namespace {

std::vector<std::string> recent_in(const json::Object& cfg, bool warn) {
    std::vector<std::string> recent;
    const json::Value* list = cfg.find("recent_json");
    if (list == nullptr) {
        return recent;
    }
    if (!list->is_array()) {
        if (warn) {
            warn_load_failed("recent_json is " + std::string(json::kind_name(list->kind())) +
                             ", not an array");
        }
        return recent;
    }
    // Elements that are not text are dropped here, and remember_database() does not write them
    // back.
    for (const json::Value& item : list->as_array()) {
        if (item.is_string()) {
            recent.emplace_back(item.as_string());
        }
    }
    return recent;
}

}  // namespace

std::vector<std::string> configured_recent_json() {
    // A file that cannot be read is warned about when "last_json" is read.
    std::optional<json::Value> read = read_config(false);
    if (!read || !read->is_object()) {
        return {};
    }
    return recent_in(read->as_object(), true);
}

void remember_database(const std::string& path) {
    std::optional<json::Value> read = read_config(false);
    // No warning is given here, because remember() reads the file again and deals with an
    // unreadable one. A "recent_json" that is not an array ends up holding only `path`.
    std::vector<std::string> recent = read && read->is_object()
                                          ? recent_in(read->as_object(), false)
                                          : std::vector<std::string>{};
    json::Array list;
    for (const std::string& item : recent_with(std::move(recent), path)) {
        list.push_back(json::Value(item));
    }
    // Both members are set in a single read and write, so the file is replaced only once.
    remember({{"last_json", json::Value(path)}, {"recent_json", json::Value(std::move(list))}});
}

WindowSettings configured_window() {
    // A file that cannot be read, or holds no object, is warned about once,
    // when the start-up step reads "last_json".
    std::optional<json::Value> read = read_config(false);
    WindowSettings settings;
    if (!read || !read->is_object()) {
        return settings;
    }
    const json::Object& cfg = read->as_object();
    if (const json::Value* geometry = cfg.find("window_geometry")) {
        if (geometry->is_string()) {
            settings.geometry = std::string(geometry->as_string());
        } else {
            warn_load_failed("window_geometry is " +
                             std::string(json::kind_name(geometry->kind())) + ", not text");
        }
    }
    const auto pixels = [&](const char* key) -> std::optional<int> {
        const json::Value* value = cfg.find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        // fits_int64() is checked before as_int64() is called. The range also keeps the value
        // within int. For example, -5, 2.5 or 10^12 each give nothing and a warning.
        if (value->is_integer() && value->fits_int64() && value->as_int64() >= 0 &&
            value->as_int64() <= 1'000'000) {
            return static_cast<int>(value->as_int64());
        }
        warn_load_failed(std::string(key) + " is not a whole number of pixels");
        return std::nullopt;
    };
    settings.divider = pixels("divider");
    settings.list_column = pixels("list_column");
    if (const json::Value* maximized = cfg.find("window_maximized")) {
        if (maximized->is_bool()) {
            settings.maximized = maximized->as_bool();
        } else {
            warn_load_failed("window_maximized is " +
                             std::string(json::kind_name(maximized->kind())) +
                             ", not true or false");
        }
    }
    return settings;
}

void remember_window(const std::optional<std::string>& geometry, bool maximized, int divider,
                     int list_column) {
    // With no geometry given, the stored "window_geometry" is left as it was.
    if (geometry) {
        remember({{"window_geometry", json::Value(*geometry)},
                  {"window_maximized", json::Value(maximized)},
                  {"divider", json::Value(divider)},
                  {"list_column", json::Value(list_column)}});
    } else {
        remember({{"window_maximized", json::Value(maximized)},
                  {"divider", json::Value(divider)},
                  {"list_column", json::Value(list_column)}});
    }
}

std::optional<std::string> configured_check_window_size() {
    std::optional<json::Value> read = read_config(false);
    if (!read || !read->is_object()) {
        return std::nullopt;
    }
    // Like configured_window(), this reads without a warning and gives nothing for a file that
    // cannot be read or is no object.
    const json::Value* size = read->as_object().find("check_window_size");
    if (size == nullptr) {
        return std::nullopt;
    }
    if (!size->is_string()) {
        warn_load_failed("check_window_size is " + std::string(json::kind_name(size->kind())) +
                         ", not text");
        return std::nullopt;
    }
    return std::string(size->as_string());
}

void remember_check_window_size(const std::string& size) {
    remember({{"check_window_size", json::Value(size)}});
}

}  // namespace mde
