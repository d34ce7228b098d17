#include "support/file_copy.hpp"

#include <stdexcept>
#include <system_error>

#include "support/file_copy_native.hpp"
#include "support/files.hpp"
#include "support/os_error.hpp"
#include "support/paths.hpp"
#include "support/temporary_file.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

// Enough for every save within one second; a folder that holds more is
// not the backups' own.
constexpr int kMaxNames = 1000;

void throw_if_failed(const std::error_code& error, const std::string& what, const fs::path& path) {
    if (error) {
        throw_file_error(what, path, error);
    }
}

}  // namespace

std::string numbered_name(std::string_view stem, int n, std::string_view suffix) {
    std::string name(stem);
    if (n > 1) {
        // Appended in pieces: GCC 12 takes "_" + std::to_string(n) for an overlapping copy.
        name += '_';
        name += std::to_string(n);
    }
    name += suffix;
    return name;
}

fs::path copy_to_new_name(const std::string& utf8_from,
                          const std::function<fs::path(int)>& name_for) {
    const fs::path from = path_from_utf8(utf8_from);
    FilePtr source = open_for_reading(utf8_from);
    std::error_code error;
    const fs::perms permissions = fs::status(from, error).permissions();
    throw_if_failed(error, "cannot read", from);
    const fs::file_time_type modified = fs::last_write_time(from, error);
    throw_if_failed(error, "cannot read the modification time", from);

    const fs::path first_name = name_for(1);
    // Named after the source, so that a save of the source clears it away
    // when a kill leaves it behind.
    TemporaryFile copy(first_name.parent_path() / from.filename(), path_to_utf8(first_name));
    // Closed while empty: the system's own copy fills it, by its name.
    copy.finish(std::nullopt);
    copy_file_contents(source.get(), from, copy.path(), path_to_utf8(first_name));
    // Time first: permission bits may make the copy read-only.
    fs::last_write_time(copy.path(), modified, error);
    throw_if_failed(error, "cannot set the modification time", first_name);
    fs::permissions(copy.path(), permissions, fs::perm_options::replace, error);
    throw_if_failed(error, "cannot set the permissions", first_name);

    for (int n = 1; n <= kMaxNames; ++n) {
        fs::path name = n == 1 ? first_name : name_for(n);
        if (copy.move_to_new_name(name)) {
            return name;
        }
    }
    throw std::runtime_error("cannot write: " + path_to_utf8(first_name) + ": " +
                             std::to_string(kMaxNames) + " files of such names are there already");
}

}  // namespace mde
