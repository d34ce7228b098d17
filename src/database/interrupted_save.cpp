#include "database/interrupted_save.hpp"

namespace mde {

namespace {

// 0xFF never stands in UTF-8; the words say what the file is to whoever
// looks at it with another program.
constexpr std::string_view kMarkStart = "\xFF music-data-editor: save interrupted; backup: ";

}  // namespace

std::string interrupted_save_mark(const std::string& backup) {
    std::string mark(kMarkStart);
    // A path too long for the mark leaves it out: the mark must stay small
    // enough to be written and replaced in one piece.
    if (kMarkStart.size() + backup.size() + 1 <= kInterruptedSaveMarkMax) {
        mark += backup;
    }
    mark += '\n';
    return mark;
}

std::optional<std::string> interrupted_save_backup(std::string_view head) {
    if (!head.starts_with(kMarkStart)) {
        return std::nullopt;
    }
    head.remove_prefix(kMarkStart.size());
    return std::string(head.substr(0, head.find('\n')));
}

}  // namespace mde
