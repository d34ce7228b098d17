// The platform's own drops of files, where the editor takes them without
// tkdnd: on Windows, for which there is no tkdnd, the main window accepts
// files (DragAcceptFiles) and its window procedure takes WM_DROPFILES.
// Elsewhere there is none, and tkdnd serves.
#pragma once

#include <memory>

#include "app/drop_targets.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// The backend for the platform's own drops; null where the editor has none.
// Setting it up happens at its first register_target(), which throws when
// the window cannot take drops.
std::unique_ptr<DropBackend> native_drop_backend(tk::Interp& tk);

}  // namespace mde
