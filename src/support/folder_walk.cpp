/*
 * Walks folders depth first with pending_ as a stack: next() pops the last path, lists it, fills
 * `out` with its sorted regular file names and pushes its subfolders. Links are skipped, and
 * listing errors are appended to unreadable_ while the walk goes on.
 */
#include "support/folder_walk.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "support/os_error.hpp"
#include "support/paths.hpp"

namespace mde {

namespace fs = std::filesystem;

// The stack starts with the root alone; the first next() lists it.
FolderWalk::FolderWalk(const std::string& root_utf8) : pending_{path_from_utf8(root_utf8)} {}

bool FolderWalk::next(WalkedFolder& out) {
    while (!pending_.empty()) {
        const fs::path folder = std::move(pending_.back());
        pending_.pop_back();
        const auto refuse = [&](const fs::path& path, const std::error_code& error) {
            unreadable_.push_back("cannot read folder: " + path_to_utf8(path) + ": " +
                                  error_text(error));
        };
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        // A folder that cannot be opened yields nothing; its reason is kept and the loop moves on
        // to the next pending path.
        if (error) {
            refuse(folder, error);
            continue;
        }
        std::vector<std::pair<std::string, fs::path>> folders;
        out.path = path_to_utf8(folder);
        out.files.clear();
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& path = entries->path();
            const fs::file_status status = entries->symlink_status(error);
            if (error) {
                refuse(path, error);
                // Cleared so one bad entry neither stops the loop nor is reported again for the
                // whole folder below.
                error.clear();
                continue;
            }
            // symlink_status catches symbolic links; is_link also catches Windows reparse points
            // such as junctions.
            if (fs::is_symlink(status) || is_link(path)) {
                continue;
            }
            if (fs::is_directory(status)) {
                // The name is kept for sorting, the full path for the stack.
                folders.emplace_back(path_to_utf8(path.filename()), path);
            } else if (fs::is_regular_file(status)) {
                out.files.push_back(path_to_utf8(path.filename()));
            }
        }
        if (error) {
            refuse(folder, error);
        }
        std::sort(out.files.begin(), out.files.end());
        // Reversed on the stack, so that the first by name comes out first.
        std::sort(folders.begin(), folders.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // Subfolders "a", "b", "c" are sorted to c, b, a and pushed in that order, so "a" is last
        // and popped next.
        for (auto& [name, path] : folders) {
            pending_.push_back(std::move(path));
        }
        // One folder per call, even one with no files.
        return true;
    }
    return false;
}

}  // namespace mde
