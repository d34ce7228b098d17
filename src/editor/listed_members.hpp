// The members of a song entry that the song list reads, found once per entry.
#pragma once

#include "json/value.hpp"

namespace mde::editor {

struct ListedMembers {
    const json::Value* song_id = nullptr;  // nullptr where the entry lacks it
    const json::Value* title = nullptr;
    const json::Value* artist = nullptr;
};

ListedMembers listed_members(const json::Object& entry);

}  // namespace mde::editor
