#include "support/replacing_file.hpp"

#include <stdexcept>
#include <system_error>

#include "support/log.hpp"
#include "support/os_error.hpp"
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
    ReplacingFile::Target target{resolve_link(path_from_utf8(utf8_path)), std::nullopt,
                                 std::nullopt, 0};
    inspect_existing(target);
    if (target.links > 0) {
        require_writable(target);
    }
    remove_leftover_temporaries(target.path);
    return target;
}

}  // namespace

void fail_to_write(const fs::path& target, const std::string& reason) {
    throw std::runtime_error("cannot write: " + path_to_utf8(target) + ": " + reason);
}

ReplacingFile::ReplacingFile(const std::string& utf8_path) : target_(inspect(utf8_path)) {
    // A file of several names is one file: a new file in place of one name
    // would leave the others with the old content.
    if (target_.links > 1) {
        in_place_reason_ = "it has " + std::to_string(target_.links) + " names (hard links)";
        return;
    }
    try {
        temporary_.emplace(target_.path, path_to_utf8(target_.path));
    } catch (const FileError& error) {
        if (target_.links == 0 || !is_permission_error(error.code())) {
            throw;
        }
        in_place_reason_ = "its folder cannot be written";
    }
}

void ReplacingFile::write(std::string_view chunk) {
    if (temporary_) {
        temporary_->write(chunk);
    } else {
        content_.append(chunk);
    }
}

void ReplacingFile::commit() {
    if (!temporary_) {
        // Said before the first byte goes, so that the log tells why a file
        // that a crash cut short was not kept whole.
        log("[WARN] save not atomic: " + path_to_utf8(target_.path) + " is written in place, as " +
            in_place_reason_);
        write_in_place(target_, content_);
        return;
    }
    temporary_->finish(target_.mode, target_.owner);
    temporary_->move_over(target_.path);
    sync_directory(target_.path.has_parent_path() ? target_.path.parent_path() : fs::path("."));
}

void remove_leftovers_of_saves(const std::string& utf8_path) noexcept {
    try {
        remove_leftover_temporaries(resolve_link(path_from_utf8(utf8_path)));
    } catch (...) {
        // Out of memory for the path: the leftovers wait for the next save.
    }
}

}  // namespace mde
