// Menu labels such as "ファイル(F)": the letter that Alt and a key picks the
// item by stands after the "(".
#pragma once

#include <string>
#include <string_view>

#include "support/utf8.hpp"

namespace mde {

// The index of that letter, counted in characters as Tk counts them.
inline std::string mnemonic_index(std::string_view label) {
    return std::to_string(utf8_character_count(label.substr(0, label.find('('))) + 1);
}

}  // namespace mde
