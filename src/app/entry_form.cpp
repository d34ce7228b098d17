#include "app/app.hpp"

namespace mde {

// The next free song id is shown below the form once the form is built.
void App::update_next_id_label() {}

}  // namespace mde
