// A tooltip: a small light-yellow box with a text, shown beside a control
// while the pointer is over it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/tk/interp.hpp"

namespace tk {

// The font tooltips use: "Yu Gothic UI" 9 where it is installed, else a font
// of the machine that shows Japanese well. Decided once per interpreter.
List tooltip_font(Interp& interp);

// A tip never takes a click meant for its control: the pointer reaching the
// tip, or a button or key pressed on the control (which runs its command),
// hides it, and it is not shown again until the pointer has left the control
// and come back. A grab (a modal dialog) and the keyboard focus going to
// another toplevel hide it too.
class TooltipHelper {
  public:
    // Binds the pointer entering `widget` to show() and leaving it to hide(),
    // replacing earlier bindings of those two events on that control alone.
    // Presses on the control and the focus of its toplevel are watched
    // through a binding tag of the tooltip's own, in front of their others,
    // so that their own handling stays as it is.
    TooltipHelper(Interp& interp, std::string widget, std::string text);
    ~TooltipHelper();
    TooltipHelper(const TooltipHelper&) = delete;
    TooltipHelper& operator=(const TooltipHelper&) = delete;

    // Shows the tip unless it is shown or held back: at the control's screen
    // corner plus (25, 20) (pixels at 96 dpi, scaled to the display), further by the insertion
    // cursor's box in a one-line field.
    void show();
    // Removes the tip once the pointer is off the control's box, after which
    // a tip that was held back may show again; within the box, the pointer
    // crossing onto the tip keeps it (the tip's own entering removes it), and
    // another window of the program coming over the control removes it and
    // holds it back.
    void hide();
    // Removes the tip and holds it back until the pointer has left the
    // control.
    void dismiss();

    const std::string& widget() const noexcept { return widget_; }
    const std::string& text() const noexcept { return text_; }
    // The tip window while it is shown, else "".
    const std::string& tip() const noexcept { return tip_; }

  private:
    void on_enter(const std::string& mode);
    void on_leave(const std::string& mode);
    void on_focus_out(const std::string& window);
    void remove_tip();
    // The control and its toplevel, which carry the tooltip's binding tag.
    std::vector<std::string> tagged_windows() const;
    // The pointer's place on the screen.
    std::optional<std::pair<int, int>> pointer();
    bool pointer_over_tip();
    std::string toplevel_;
    std::string tag_;
    bool held_back_ = false;

    Interp& interp_;
    std::string widget_;
    std::string text_;
    std::string tip_;
    Command enter_command_;
    Command leave_command_;
    Command dismiss_command_;
    Command focus_out_command_;
};

}  // namespace tk
