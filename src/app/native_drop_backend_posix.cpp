/*
 * Where drops have no native backend, tkdnd takes them instead.
 */
#include "app/native_drop_backend.hpp"

namespace mde {

std::unique_ptr<DropBackend> native_drop_backend(tk::Interp&) {
    return nullptr;
}

}  // namespace mde
