// The themed controls' sizes that Tk's themes give in pixels for a 96 dpi
// display: list rows and the arrows of combo boxes and scroll bars. Scaled
// here to the display, so that a row holds its text whole and an arrow is as
// large to the eye at 192 dpi as at 96.
#pragma once

#include "support/tk/interp.hpp"

namespace mde {

// Configures the theme in use; call before the controls are built.
void scale_theme_to_display(tk::Interp& tk);

// The height of a list row for this display: the font's line and a little
// room above and below it.
int list_row_height(tk::Interp& tk);

}  // namespace mde
