// Walking the folders below a folder, one at a time, without following links:
// a link to a folder above would make the walk go round without end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mde {

// One folder: its path and the names of the regular files in it (links
// left out), in name order.
struct WalkedFolder {
    std::string path;  // UTF-8
    std::vector<std::string> files;
};

// Yields the folder it starts at, then every folder below it at any depth:
// a folder before those inside it, the folders of one folder in name order
// (byte order of their UTF-8 names). A folder that cannot be listed is
// passed over and its reason kept; nothing throws.
class FolderWalk {
  public:
    explicit FolderWalk(const std::string& root_utf8);

    // The next folder into `out`; false when the walk is done.
    bool next(WalkedFolder& out);

    // "cannot read folder: <path>: <OS message>", one per folder or entry
    // that could not be read, in the order met.
    const std::vector<std::string>& unreadable() const noexcept { return unreadable_; }

  private:
    std::vector<std::filesystem::path> pending_;  // the next folder is the last
    std::vector<std::string> unreadable_;
};

// Whether the path is a link (a symbolic link, or on Windows any reparse
// point, such as a junction), not what it leads to. False when it cannot be
// told: the caller's own look at it then says why.
bool is_link(const std::filesystem::path& path);

}  // namespace mde
