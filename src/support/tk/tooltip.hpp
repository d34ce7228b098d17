// A tooltip: a small light-yellow box with a text, shown beside a control
// while the pointer is over it.
#pragma once

#include <string>

#include "support/tk/interp.hpp"

namespace tk {

// The font tooltips use: "Yu Gothic UI" 9 where it is installed, else a font
// of the machine that shows Japanese well. Decided once per interpreter.
List tooltip_font(Interp& interp);

class TooltipHelper {
  public:
    // Binds the pointer entering `widget` to show() and leaving it to hide(),
    // replacing earlier bindings of those two events on that control alone.
    TooltipHelper(Interp& interp, std::string widget, std::string text);
    ~TooltipHelper();
    TooltipHelper(const TooltipHelper&) = delete;
    TooltipHelper& operator=(const TooltipHelper&) = delete;

    // Shows the tip unless it is shown: at the control's screen corner plus
    // (25, 20), further by the insertion cursor's box in a one-line field.
    void show();
    // Removes the tip, unless the pointer is still over the control (it may
    // have moved onto the tip, which stands over the control).
    void hide();

    const std::string& widget() const noexcept { return widget_; }
    const std::string& text() const noexcept { return text_; }
    // The tip window while it is shown, else "".
    const std::string& tip() const noexcept { return tip_; }

  private:
    bool pointer_within_widget();

    Interp& interp_;
    std::string widget_;
    std::string text_;
    std::string tip_;
    Command show_command_;
    Command hide_command_;
};

}  // namespace tk
