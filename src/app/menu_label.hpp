// Menu labels such as "ファイル(F)": the letter that Alt and a key picks the
// item by stands after the "(".
#pragma once

#include <string>
#include <string_view>

namespace mde {

// The index of that letter, counted in characters as Tk counts them.
inline std::string mnemonic_index(std::string_view label) {
    std::size_t characters = 0;
    for (char byte : label.substr(0, label.find('('))) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return std::to_string(characters + 1);
}

}  // namespace mde
