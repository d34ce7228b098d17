#include "support/replacing_file.hpp"

#include <algorithm>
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

void refuse_read_only(const fs::path& target) {
    throw ReadOnlyFile("読み取り専用のファイルには保存できません：" + path_to_utf8(target));
}

void fail_to_write(const fs::path& target, const std::string& reason) {
    throw std::runtime_error("cannot write: " + path_to_utf8(target) + ": " + reason);
}

void fail_to_write(const fs::path& target, const std::error_code& error) {
    throw_file_error("cannot write", target, error);
}

void fail_to_write(const fs::path& target, const std::string& what, const std::error_code& error) {
    throw FileError(
        "cannot write: " + path_to_utf8(target) + ": " + what + ": " + error_text(error), error);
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

ReplacingFile::~ReplacingFile() = default;

void ReplacingFile::start_in_place(std::uint64_t size, std::string_view mark) {
    if (!in_place() || in_place_file_) {
        throw std::logic_error("start_in_place: not a file written in place, or started twice");
    }
    // Said before the first byte goes, so that the log tells why the file
    // was not replaced whole.
    log("[WARN] save not atomic: " + path_to_utf8(target_.path) + " is written in place, as " +
        in_place_reason_);
    in_place_file_ = std::make_unique<InPlaceFile>(target_.path);
    in_place_file_->reserve(std::max<std::uint64_t>(size, mark.size()));
    in_place_file_->write_at(0, mark);
    in_place_file_->flush();
    in_place_size_ = size;
    head_size_ = static_cast<std::size_t>(std::min<std::uint64_t>(size, mark.size()));
    head_.reserve(head_size_);
}

void ReplacingFile::write(std::string_view chunk) {
    if (temporary_) {
        temporary_->write(chunk);
        return;
    }
    if (!in_place_file_) {
        throw std::logic_error("ReplacingFile::write: start_in_place() first");
    }
    if (chunk.size() > in_place_size_ - received_) {
        fail_to_write(target_.path, "the content is longer than announced");
    }
    const std::size_t to_head = std::min(chunk.size(), head_size_ - head_.size());
    head_.append(chunk.substr(0, to_head));
    chunk.remove_prefix(to_head);
    received_ += to_head;
    if (!chunk.empty()) {
        in_place_file_->write_at(received_, chunk);
        received_ += chunk.size();
    }
}

void ReplacingFile::commit() {
    if (!temporary_) {
        if (!in_place_file_ || received_ != in_place_size_) {
            fail_to_write(target_.path, "the content is shorter than announced");
        }
        // The mark goes last: until the head is written the file reads as no
        // database at all, whatever stands behind the mark.
        in_place_file_->cut(in_place_size_);
        in_place_file_->flush();
        in_place_file_->write_at(0, head_);
        in_place_file_->flush();
        in_place_file_.reset();
        return;
    }
    if (replaces_existing()) {
        copy_extended_attributes(target_.path, temporary_->path());
    }
    temporary_->finish(target_.mode, target_.owner);
    temporary_->move_over(target_.path);
    sync_directory(target_.path.has_parent_path() ? target_.path.parent_path() : fs::path("."));
}

void replace_file_with(const std::string& utf8_path, std::string_view content) {
    ReplacingFile file(utf8_path);
    if (file.in_place()) {
        file.start_in_place(content.size(), "\xFF");
    }
    file.write(content);
    file.commit();
}

void remove_leftovers_of_saves(const std::string& utf8_path) noexcept {
    try {
        remove_leftover_temporaries(resolve_link(path_from_utf8(utf8_path)));
    } catch (...) {
        // Out of memory for the path: the leftovers wait for the next save.
    }
}

}  // namespace mde
