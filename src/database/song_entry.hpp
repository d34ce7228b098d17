// The song entry record: the 40 known keys in their file order and their defaults.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace mde {

inline constexpr std::size_t KNOWN_KEY_COUNT = 40;
extern const std::array<std::string_view, KNOWN_KEY_COUNT> KEY_ORDER;

// The ten chart prefixes, in the order the _level and _ident keys follow.
extern const std::array<std::string_view, 10> CHART_PREFIXES;

// A song entry holding exactly the 40 known keys with their default values.
const json::Object& DEFAULT_ENTRY();

bool is_known_key(std::string_view key);

// Where the entry at `position` stands in the file, for messages: "data[3]".
std::string entry_place(std::size_t position);

}  // namespace mde
