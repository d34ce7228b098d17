// A tooltip: a small light-yellow box with a text, shown beside a control
// while the pointer is over it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/tk/interp.hpp"

namespace tk {

// The font tooltips use: "Yu Gothic UI" 9 where it is installed, else a font
// of the machine that shows Japanese well. Decided once per interpreter.
List tooltip_font(Interp& interp);

// A part of a control that has a tip of its own (a row of a list), and the
// tip's text, found when the pointer comes to rest on it.
struct TipSpot {
    std::string id;  // names the part: while it stays the same, so does the tip
    std::string text;
    int x = 0;  // the part's top-left corner in the control, in pixels
    int y = 0;
};
// The spot under the point (x, y) of the control, or nothing where no tip is
// wanted.
using SpotAt = std::function<std::optional<TipSpot>(int x, int y)>;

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
    // A tip for each part of the control that spot_at names: it follows the
    // pointer's moves over the control, placed by the part's corner as the
    // control's would be. A press holds back only the tip of the part under
    // the pointer, until the pointer is off that part.
    TooltipHelper(Interp& interp, std::string widget, SpotAt spot_at);
    ~TooltipHelper();
    TooltipHelper(const TooltipHelper&) = delete;
    TooltipHelper& operator=(const TooltipHelper&) = delete;

    // For a tip of the whole control: shows it unless it is shown or held
    // back, at the control's screen corner plus (25, 20) (pixels at 96 dpi,
    // scaled to the display), further by the insertion cursor's box in a
    // one-line field.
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
    // Removes the tip without holding anything back: the parts of the
    // control have moved (a list scrolled), and the pointer's next move finds
    // what is under it now.
    void withdraw();

    const std::string& widget() const noexcept { return widget_; }
    // The text of a tip for the whole control; "" for a tip per part.
    const std::string& text() const noexcept { return text_; }
    // The tip window while it is shown, else "".
    const std::string& tip() const noexcept { return tip_; }

  private:
    TooltipHelper(Interp& interp, std::string widget, std::string text, SpotAt spot_at);
    void on_enter(const std::vector<std::string>& args);
    void on_pointer_at(int x, int y);
    // Shows `text` at the control's corner plus (25, 20) and `offset`.
    void open_tip(const std::string& text, int offset_x, int offset_y);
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
    SpotAt spot_at_;
    // The part whose tip is shown, and the part last found under the pointer.
    std::string shown_spot_;
    std::optional<std::string> pointer_spot_;
    // The part whose tip a press held back.
    std::optional<std::string> held_spot_;

    Interp& interp_;
    std::string widget_;
    std::string text_;
    std::string tip_;
    Command enter_command_;
    Command leave_command_;
    Command dismiss_command_;
    Command focus_out_command_;
    Command motion_command_;
};

}  // namespace tk
