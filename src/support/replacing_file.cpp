#include "support/replacing_file.hpp"

#include <stdexcept>
#include <system_error>

#include "support/paths.hpp"
#include "support/replacing_file_native.hpp"

namespace mde {

namespace fs = std::filesystem;

namespace {

// A link to the database is kept: the file it points to is replaced.
fs::path resolve_link(fs::path path) {
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        fs::path resolved = fs::canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

// Only a regular file is replaced: a FIFO or a device (through a link, say)
// would otherwise give way to a plain file.
ReplacingFile::Target inspect(const std::string& utf8_path) {
    ReplacingFile::Target target{resolve_link(path_from_utf8(utf8_path)), std::nullopt};
    inspect_existing(target);
    remove_leftover_temporaries(target.path);
    return target;
}

}  // namespace

void fail_to_write(const fs::path& target, const std::string& reason) {
    throw std::runtime_error("cannot write: " + path_to_utf8(target) + ": " + reason);
}

ReplacingFile::ReplacingFile(const std::string& utf8_path)
    : target_(inspect(utf8_path)), temporary_(target_.path, path_to_utf8(target_.path)) {}

void ReplacingFile::commit() {
    temporary_.finish(target_.mode);
    temporary_.move_over(target_.path);
    sync_directory(target_.path.has_parent_path() ? target_.path.parent_path() : fs::path("."));
}

}  // namespace mde
