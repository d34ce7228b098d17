/*
 * Reads the screen's size and the pointer's position through Tk's winfo queries on the main
 * window, turning the replies into integers.
 */
#include "app/monitors.hpp"

#include <string>

#include "support/tk/text.hpp"

namespace mde {

editor::Area screen_area(tk::Interp& tk) {
    return {0, 0, std::stoi(tk.call({"winfo", "screenwidth", "."})),
            std::stoi(tk.call({"winfo", "screenheight", "."}))};
}

editor::Point pointer_position(tk::Interp& tk) {
    const std::vector<std::string> xy = tk::split_list(tk.call({"winfo", "pointerxy", "."}));
    // The pointer position arrives as a two-element list; at() throws if fewer elements come back.
    return {std::stoi(xy.at(0)), std::stoi(xy.at(1))};
}

}  // namespace mde
