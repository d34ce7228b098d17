#include "app/monitors.hpp"

namespace mde {

// The screen Tk opened (macOS, and the BSDs, whose monitors are not asked
// for); the room desktop panels take is left by the margins that the
// window's sizes and first place keep (editor/window_geometry).
std::vector<editor::Area> monitor_work_areas(tk::Interp& tk) {
    return {screen_area(tk)};
}

}  // namespace mde
