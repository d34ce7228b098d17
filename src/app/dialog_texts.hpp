// The toolkit's own dialogs in Japanese.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "support/os_error.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// Gives the texts of Tk's script-made dialogs (file dialogs and message boxes
// on X11) in Japanese, whatever the user's locale is, as the rest of the
// window speaks Japanese. Windows and macOS show their own native dialogs,
// which follow the system's language; there this only records the texts.
void use_japanese_dialog_texts(tk::Interp& tk);

// A sentence of its own for the OS failures that people meet most with
// files: no permission, a full disk, a file in use by another program, a
// path that leads nowhere. Nothing for any other error.
std::optional<std::string_view> os_failure_sentence(OsErrorNumber error);

// The error dialog's text for a failed file operation: the headline ("保存に
// 失敗しました。"), the sentence for the OS's error when it has one, and the
// error's own text (with the system's words) on the line below.
std::string failure_message(std::string_view headline, const std::exception& failure);

}  // namespace mde
