// The toolkit's own dialogs in Japanese.
#pragma once

#include "support/tk/interp.hpp"

namespace mde {

// Gives the texts of Tk's script-made dialogs (file dialogs and message boxes
// on X11) in Japanese, whatever the user's locale is, as the rest of the
// window speaks Japanese. Windows and macOS show their own native dialogs,
// which follow the system's language; there this only records the texts.
void use_japanese_dialog_texts(tk::Interp& tk);

}  // namespace mde
