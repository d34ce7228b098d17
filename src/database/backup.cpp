#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "database/database_file.hpp"
#include "support/local_time.hpp"
#include "support/log.hpp"
#include "support/paths.hpp"

namespace mde {

namespace {

namespace fs = std::filesystem;

// "<what>: <OS message>", where `what` names the step and its path.
void throw_if_failed(const std::error_code& error, const std::string& what) {
    if (error) {
        throw std::runtime_error(what + ": " + error.message());
    }
}

fs::path backup_path_for(const fs::path& database) {
    const fs::path name =
        path_from_utf8("music_data_backup_" + local_time_text("%Y%m%d_%H%M%S") + ".json");
    // An empty directory part leaves the bare name: the working directory.
    return database.parent_path() / name;
}

// Copies byte for byte and carries over the modification time and the
// permission bits, so that the backup's time tells when the database was last
// written while its name tells when the copy was made.
void copy_with_time_and_mode(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status status = fs::status(from, error);
    throw_if_failed(error, "cannot read the database: " + path_to_utf8(from));
    const fs::file_time_type modified = fs::last_write_time(from, error);
    throw_if_failed(error, "cannot read the modification time: " + path_to_utf8(from));

    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    throw_if_failed(error, "cannot copy " + path_to_utf8(from) + " to " + path_to_utf8(to));
    // Time first: permission bits may make the copy read-only.
    fs::last_write_time(to, modified, error);
    throw_if_failed(error, "cannot set the modification time: " + path_to_utf8(to));
    fs::permissions(to, status.permissions(), fs::perm_options::replace, error);
    throw_if_failed(error, "cannot set the permissions: " + path_to_utf8(to));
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
        const fs::path backup = backup_path_for(database);
        copy_with_time_and_mode(database, backup);
        log("[INFO] backup created: " + path_to_utf8(backup));
    } catch (const std::exception& error) {
        log_failure(error.what());
    } catch (...) {
        log_failure("unknown error");
    }
}

}  // namespace mde
