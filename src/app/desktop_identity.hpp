// How the desktop knows the editor: the name and class of its window, which
// the desktop entry's StartupWMClass names, and the icon the window shows.
#pragma once

#include <cstddef>
#include <span>

#include "support/tk/interp.hpp"

namespace mde {

// For the Tk interpreter of the editor's window.
tk::AppIdentity desktop_identity();

// One size of the icon as a PNG file's bytes.
struct IconImage {
    int size;
    const unsigned char* png;
    std::size_t length;
};

// The icon in the sizes built into the program, smallest first; made from
// packaging/music-data-editor.svg when the program is built.
std::span<const IconImage> window_icon_images();

// Gives the root window, and every window opened later, the icon in all
// those sizes, so the window manager picks the one that fits.
void set_window_icon(tk::Interp& tk);

}  // namespace mde
