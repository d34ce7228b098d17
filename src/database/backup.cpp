#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "database/database_file.hpp"
#include "support/file_copy.hpp"
#include "support/files.hpp"
#include "support/local_time.hpp"
#include "support/log.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

namespace fs = std::filesystem;

// "music_data_backup_<stamp>.json", then "..._<stamp>_2.json", "_3", ... for
// further backups within the same second.
fs::path backup_path_for(const fs::path& folder, const std::string& stamp, int n) {
    // An empty directory part leaves the bare name: the working directory.
    return folder / path_from_utf8(numbered_name("music_data_backup_" + stamp, n, ".json"));
}

void log_failure(const char* reason) noexcept {
    try {
        log(std::string("[ERROR] backup failed: ") + reason);
    } catch (...) {
        // Out of memory for the message itself: nothing left to report with.
    }
}

// Copies the database into `folder` ("" for the working directory), logs
// where, and returns the backup's path. Throws naming the path.
std::string make_backup(const std::string& path, const fs::path& folder) {
    const std::string stamp = local_time_text("%Y%m%d_%H%M%S");
    // The modification time tells when the database was last written,
    // while the name tells when the copy was made.
    const fs::path backup =
        copy_to_new_name(path, [&](int n) { return backup_path_for(folder, stamp, n); });
    std::string backup_text = path_to_utf8(backup);
    take_owner_of(backup_text, path);
    log("[INFO] backup created: " + backup_text);
    return backup_text;
}

}  // namespace

std::optional<std::string> backup_json(const std::string& path) noexcept {
    // A failed backup must never stop the save that asked for it.
    try {
        return make_backup(path, path_from_utf8(path).parent_path());
    } catch (const std::exception& error) {
        log_failure(error.what());
    } catch (...) {
        log_failure("unknown error");
    }
    return std::nullopt;
}

std::string backup_before_writing_in_place(const std::string& path) {
    // Beside the database, else in the working directory: a file written in
    // place is never written without a copy of what it held.
    std::string reasons;
    // The OS's error of each attempt: when all met the same one (the database
    // is gone, say), the message carries it.
    std::vector<std::optional<std::error_code>> errors;
    for (const fs::path& folder : {path_from_utf8(path).parent_path(), fs::path()}) {
        try {
            return make_backup(path, folder);
        } catch (const std::exception& error) {
            log_failure(error.what());
            reasons += '\n';
            reasons += error.what();
            const auto* file_error = dynamic_cast<const FileError*>(&error);
            errors.push_back(file_error != nullptr ? std::optional(file_error->code())
                                                   : std::nullopt);
        }
    }
    const std::string message =
        "バックアップを作成できないため、保存しませんでした：" + path + reasons;
    if (errors.front() && std::all_of(errors.begin(), errors.end(),
                                      [&](const auto& error) { return error == errors.front(); })) {
        throw FileError(message, *errors.front());
    }
    throw std::runtime_error(message);
}

}  // namespace mde
