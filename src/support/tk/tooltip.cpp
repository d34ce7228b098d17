#include "support/tk/tooltip.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "support/tk/text.hpp"

namespace tk {

namespace {

// Families that show Japanese well, in the order they are preferred.
constexpr const char* kFamilies[] = {"Yu Gothic UI", "Noto Sans CJK JP", "Hiragino Sans",
                                     "Meiryo UI"};
constexpr const char* kFontSize = "9";

int number(Interp& interp, std::initializer_list<Word> words) {
    return std::stoi(interp.call(words));
}

}  // namespace

List tooltip_font(Interp& interp) {
    const std::string chosen_var = "::mde_tooltip_font";
    if (interp.call({"info", "exists", chosen_var}) == "1") {
        return List{interp.call({"set", chosen_var}), kFontSize};
    }
    const std::vector<std::string> installed = split_list(interp.call({"font", "families"}));
    // Without any of them, the toolkit's default font stands in.
    std::string family = interp.call({"font", "actual", "TkDefaultFont", "-family"});
    for (const char* candidate : kFamilies) {
        if (std::find(installed.begin(), installed.end(), candidate) != installed.end()) {
            family = candidate;
            break;
        }
    }
    interp.call({"set", chosen_var, family});
    return List{family, kFontSize};
}

TooltipHelper::TooltipHelper(Interp& interp, std::string widget, std::string text)
    : TooltipHelper(interp, std::move(widget), std::move(text), nullptr) {}

TooltipHelper::TooltipHelper(Interp& interp, std::string widget, SpotAt spot_at)
    : TooltipHelper(interp, std::move(widget), std::string(), std::move(spot_at)) {}

TooltipHelper::TooltipHelper(Interp& interp, std::string widget, std::string text, SpotAt spot_at)
    : spot_at_(std::move(spot_at)),
      interp_(interp),
      widget_(std::move(widget)),
      text_(std::move(text)),
      enter_command_(interp.command(
          [this](const std::vector<std::string>& args) {
              on_enter(args);
              return std::string();
          },
          1, 3, "mode ?x y?")),
      leave_command_(interp.command(
          [this](const std::vector<std::string>& args) {
              on_leave(args.at(0));
              return std::string();
          },
          1, 1, "mode")),
      dismiss_command_(interp.command([this] { dismiss(); })),
      focus_out_command_(interp.command(
          [this](const std::vector<std::string>& args) {
              on_focus_out(args.at(0));
              return std::string();
          },
          1, 1, "window")) {
    toplevel_ = interp_.call({"winfo", "toplevel", widget_});
    tag_ = interp_.unique_name("mde_tooltip");
    if (spot_at_) {
        motion_command_ = interp_.command(
            [this](const std::vector<std::string>& args) {
                on_pointer_at(std::stoi(args.at(0)), std::stoi(args.at(1)));
                return std::string();
            },
            2, 2, "x y");
        interp_.call({"bind", widget_, "<Enter>", List{enter_command_, "%m", "%x", "%y"}});
        interp_.call({"bind", widget_, "<Motion>", List{motion_command_, "%x", "%y"}});
    } else {
        interp_.call({"bind", widget_, "<Enter>", List{enter_command_, "%m"}});
    }
    interp_.call({"bind", widget_, "<Leave>", List{leave_command_, "%m"}});
    interp_.call({"bind", tag_, "<ButtonPress>", dismiss_command_});
    interp_.call({"bind", tag_, "<KeyPress>", dismiss_command_});
    interp_.call({"bind", tag_, "<FocusOut>", List{focus_out_command_, "%W"}});
    for (const std::string& window : tagged_windows()) {
        std::vector<std::string> tags = split_list(interp_.call({"bindtags", window}));
        tags.insert(tags.begin(), tag_);
        interp_.call({"bindtags", window, List(tags)});
    }
}

std::vector<std::string> TooltipHelper::tagged_windows() const {
    if (toplevel_ == widget_) {
        return {widget_};
    }
    return {widget_, toplevel_};
}

TooltipHelper::~TooltipHelper() {
    try {
        for (const std::string& window : tagged_windows()) {
            if (interp_.call({"winfo", "exists", window}) != "1") {
                continue;
            }
            std::vector<std::string> tags = split_list(interp_.call({"bindtags", window}));
            std::erase(tags, tag_);
            interp_.call({"bindtags", window, List(tags)});
        }
        for (const char* event : {"<ButtonPress>", "<KeyPress>", "<FocusOut>"}) {
            interp_.call({"bind", tag_, event, ""});
        }
        // The moves over a control that outlives this tooltip would call a
        // command that is gone.
        if (spot_at_ && interp_.call({"winfo", "exists", widget_}) == "1") {
            interp_.call({"bind", widget_, "<Motion>", ""});
        }
        remove_tip();
    } catch (...) {
    }
}

void TooltipHelper::on_enter(const std::vector<std::string>& args) {
    // The end of a grab is no entering: the pointer stood there all along.
    if (args.at(0) == "NotifyUngrab") {
        return;
    }
    if (spot_at_ && args.size() == 3) {
        on_pointer_at(std::stoi(args[1]), std::stoi(args[2]));
    } else {
        show();
    }
}

void TooltipHelper::on_pointer_at(int x, int y) {
    const std::optional<TipSpot> spot = spot_at_(x, y);
    pointer_spot_ = spot ? std::optional<std::string>(spot->id) : std::nullopt;
    // A press holds back the part it was made on, until the pointer is off it.
    if (held_back_ && pointer_spot_ != held_spot_) {
        held_back_ = false;
    }
    if (!tip_.empty() && spot && spot->id == shown_spot_) {
        return;
    }
    remove_tip();
    if (!spot || held_back_) {
        return;
    }
    open_tip(spot->text, spot->x, spot->y);
    shown_spot_ = spot->id;
}

void TooltipHelper::on_leave(const std::string& mode) {
    if (mode == "NotifyGrab") {
        dismiss();
    } else {
        hide();
    }
}

void TooltipHelper::on_focus_out(const std::string& window) {
    // The toplevel itself loses the focus only when another toplevel, or
    // another program, takes it; moves within the window are no concern. Where
    // the focus follows the pointer, the tip coming up under the pointer takes
    // it: the tip's own entering deals with that.
    if (window == toplevel_ && !pointer_over_tip()) {
        dismiss();
    }
}

void TooltipHelper::show() {
    if (!tip_.empty() || held_back_ || spot_at_) {
        return;
    }
    int offset_x = 0;
    int offset_y = 0;
    if (interp_.call({"winfo", "class", widget_}) == "TEntry") {
        const std::vector<std::string> box = split_list(interp_.call({widget_, "bbox", "insert"}));
        if (box.size() == 4) {
            offset_x = std::stoi(box[0]);
            offset_y = std::stoi(box[1]);
        }
    }
    open_tip(text_, offset_x, offset_y);
}

void TooltipHelper::open_tip(const std::string& text, int offset_x, int offset_y) {
    // (25, 20) pixels at 96 dpi, given in points so that they grow with the
    // display's scaling.
    const int x = number(interp_, {"winfo", "rootx", widget_}) +
                  number(interp_, {"winfo", "pixels", widget_, "18.75p"}) + offset_x;
    const int y = number(interp_, {"winfo", "rooty", widget_}) +
                  number(interp_, {"winfo", "pixels", widget_, "15p"}) + offset_y;

    const std::string tip = (widget_ == "." ? "" : widget_) + ".tooltip";
    interp_.call({"toplevel", tip});
    interp_.call({"wm", "overrideredirect", tip, "1"});
    // Appended in pieces: GCC 12 takes "+" + a temporary for an overlapping copy.
    std::string position = "+";
    position += std::to_string(x);
    position += '+';
    position += std::to_string(y);
    interp_.call({"wm", "geometry", tip, position});
    const std::string label = tip + ".label";
    interp_.call({"label", label, "-text", text, "-justify", "left", "-background", "#ffffe0",
                  "-relief", "solid", "-borderwidth", "1", "-font", tooltip_font(interp_)});
    interp_.call({"pack", label, "-ipadx", "5", "-ipady", "2"});
    // The pointer reaching the tip means it is in the way of a click.
    interp_.call({"bind", tip, "<Enter>", dismiss_command_});
    tip_ = tip;
}

namespace {

struct Box {
    int left, top, width, height;
    bool holds(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

Box box_of(Interp& interp, const std::string& window) {
    return Box{
        number(interp, {"winfo", "rootx", window}), number(interp, {"winfo", "rooty", window}),
        number(interp, {"winfo", "width", window}), number(interp, {"winfo", "height", window})};
}

}  // namespace

std::optional<std::pair<int, int>> TooltipHelper::pointer() {
    const std::vector<std::string> xy = split_list(interp_.call({"winfo", "pointerxy", widget_}));
    if (xy.size() != 2) {
        return std::nullopt;
    }
    return std::make_pair(std::stoi(xy[0]), std::stoi(xy[1]));
}

bool TooltipHelper::pointer_over_tip() {
    const auto at = pointer();
    return at && !tip_.empty() && interp_.call({"winfo", "exists", tip_}) == "1" &&
           box_of(interp_, tip_).holds(at->first, at->second);
}

void TooltipHelper::hide() {
    const auto at = pointer();
    if (!at || !box_of(interp_, widget_).holds(at->first, at->second)) {
        held_back_ = false;
        pointer_spot_.reset();
        remove_tip();
        return;
    }
    // Still within the control's box: the pointer crossed onto the tip or a
    // window inside the control, or another window of the program (a dialog)
    // came over it. A tip just mapped may not be found there yet: only
    // another window counts.
    const std::string under = interp_.call({"winfo", "containing", "-displayof", widget_,
                                            std::to_string(at->first), std::to_string(at->second)});
    const std::string prefix = widget_ == "." ? "." : widget_ + ".";
    if (!(under.empty() || under == widget_ || under.starts_with(prefix))) {
        dismiss();
    }
}

void TooltipHelper::dismiss() {
    // Held back only while the pointer is on the control: from elsewhere, it
    // has to come back anyway.
    const auto at = pointer();
    held_back_ = at && box_of(interp_, widget_).holds(at->first, at->second);
    held_spot_ = pointer_spot_;
    remove_tip();
}

void TooltipHelper::withdraw() {
    held_back_ = false;
    held_spot_.reset();
    pointer_spot_.reset();
    remove_tip();
}

void TooltipHelper::remove_tip() {
    if (tip_.empty()) {
        return;
    }
    const std::string tip = std::move(tip_);
    tip_.clear();
    shown_spot_.clear();
    if (interp_.call({"winfo", "exists", tip}) == "1") {
        interp_.call({"destroy", tip});
    }
}

}  // namespace tk
