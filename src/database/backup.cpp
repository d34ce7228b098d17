#include <exception>
#include <filesystem>
#include <string>

#include "database/database_file.hpp"
#include "support/file_copy.hpp"
#include "support/local_time.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

namespace fs = std::filesystem;

// "music_data_backup_<stamp>.json", then "..._<stamp>_2.json", "_3", ... for
// further backups within the same second.
fs::path backup_path_for(const fs::path& database, const std::string& stamp, int n) {
    std::string name = "music_data_backup_" + stamp;
    if (n > 1) {
        // Appended in pieces: GCC 12 takes "_" + std::to_string(n) for an overlapping copy.
        name += '_';
        name += std::to_string(n);
    }
    name += ".json";
    // An empty directory part leaves the bare name: the working directory.
    return database.parent_path() / path_from_utf8(name);
}

void log_failure(const char* reason) noexcept {
    try {
        log(std::string("[ERROR] backup failed: ") + reason);
    } catch (...) {
        // Out of memory for the message itself: nothing left to report with.
    }
}

}  // namespace

void backup_json(const std::string& path) noexcept {
    // A failed backup must never stop the save that asked for it.
    try {
        const fs::path database = path_from_utf8(path);
        const std::string stamp = local_time_text("%Y%m%d_%H%M%S");
        // The modification time tells when the database was last written,
        // while the name tells when the copy was made.
        const fs::path backup =
            copy_to_new_name(path, [&](int n) { return backup_path_for(database, stamp, n); });
        log("[INFO] backup created: " + path_to_utf8(backup));
    } catch (const std::exception& error) {
        log_failure(error.what());
    } catch (...) {
        log_failure("unknown error");
    }
}

}  // namespace mde
