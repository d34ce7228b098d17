/*
 * Loads tkdnd into an interpreter; probing turns any failure into false instead of an exception.
 */
#include "app/tkdnd.hpp"

namespace mde {

void require_tkdnd(tk::Interp& tk) {
    tk.call({"package", "require", "tkdnd"});
}

bool probe_tkdnd(tk::Interp& tk) noexcept {
    try {
        require_tkdnd(tk);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace mde
