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

constexpr int kConfigIndent = 2;

void warn_load_failed(const std::string& reason) {
    log("[WARN] config load failed: " + reason);
}

// What the file holds; an empty object when it is missing; nothing, with a
// warning, when it is there but cannot be read or parsed.
std::optional<json::Value> read_config(bool warn = true) {
    try {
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
    std::string name = std::string(CONFIG_FILE) + ".unreadable";
    if (n > 1) {
        // Appended in pieces: GCC 12 takes "_" + std::to_string(n) for an overlapping copy.
        name += '_';
        name += std::to_string(n);
    }
    return name;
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
        return false;
    }
}

}  // namespace

json::Value load_config() {
    std::optional<json::Value> cfg = read_config();
    return cfg ? std::move(*cfg) : json::Value(json::Object{});
}

void save_config(const json::Value& cfg) {
    try {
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
    const bool replaces_unreadable = !read || !read->is_object();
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
    if (const json::Value* divider = cfg.find("divider")) {
        if (divider->is_integer() && divider->fits_int64() && divider->as_int64() >= 0 &&
            divider->as_int64() <= 1'000'000) {
            settings.divider = static_cast<int>(divider->as_int64());
        } else {
            warn_load_failed("divider is not a whole number of pixels");
        }
    }
    return settings;
}

void remember_window(const std::string& geometry, int divider) {
    remember({{"window_geometry", json::Value(geometry)}, {"divider", json::Value(divider)}});
}

std::optional<std::string> configured_check_window_size() {
    std::optional<json::Value> read = read_config(false);
    if (!read || !read->is_object()) {
        return std::nullopt;
    }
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
