// How the editor is used, as ヘルプ → 使い方 shows it: what each command
// does and every key. The README and the Windows zip's 使い方.txt list the
// same keys.
#pragma once

namespace mde {

extern const char* const USAGE_TEXT;

}  // namespace mde
