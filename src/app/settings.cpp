/*
 * Loads and saves the editor's JSON configuration and keeps every failure out of the caller's way,
 * logging it as a warning. A load that fails gives an empty object, and a save that fails is
 * dropped. The last_json helpers read through config_object, so a file that is not an object reads
 * as empty.
 */
#include "app/settings.hpp"

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "support/files.hpp"
#include "support/log.hpp"
#include "support/replacing_file.hpp"

namespace mde {

namespace {

constexpr int kConfigIndent = 2;

void warn_load_failed(const std::string& reason) {
    log("[WARN] config load failed: " + reason);
}

}  // namespace

json::Value load_config() {
    try {
        // A missing file gives an empty object without a warning.
        if (!path_exists(CONFIG_FILE)) {
            return json::Object{};
        }
        return json::parse_file(CONFIG_FILE);
    } catch (const std::exception& e) {
        warn_load_failed(e.what());
        return json::Object{};
    }
}

void save_config(const json::Value& cfg) {
    try {
        // The text counts only once commit() has run; anything thrown before that is logged and
        // not passed on.
        ReplacingFile file(CONFIG_FILE);
        file.write(json::to_text(cfg, kConfigIndent));
        file.commit();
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

// Reads the file again and writes it back whole. A file that failed to load, or that is not an
// object, ends up holding only last_json.
void remember_last_json(const std::string& path) {
    json::Object cfg = config_object(load_config());
    cfg.set("last_json", json::Value(path));
    save_config(json::Value(std::move(cfg)));
}

}  // namespace mde
