#include "editor/listed_members.hpp"

namespace mde::editor {

ListedMembers listed_members(const json::Object& entry) {
    // One walk over the names, which stops once it has all three: they
    // stand near the front of every entry the editor writes.
    ListedMembers members;
    int missing = 3;
    for (const json::Member& member : entry) {
        const std::string_view name = member.key();
        const json::Value** slot = nullptr;
        if (name == "song_id") {
            slot = &members.song_id;
        } else if (name == "title") {
            slot = &members.title;
        } else if (name == "artist") {
            slot = &members.artist;
        }
        if (slot != nullptr && *slot == nullptr) {
            *slot = &member.value;
            if (--missing == 0) {
                break;
            }
        }
    }
    return members;
}

}  // namespace mde::editor
