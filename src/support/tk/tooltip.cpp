#include "support/tk/tooltip.hpp"

#include <algorithm>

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
    : interp_(interp),
      widget_(std::move(widget)),
      text_(std::move(text)),
      show_command_(interp.command([this] { show(); })),
      hide_command_(interp.command([this] { hide(); })) {
    interp_.call({"bind", widget_, "<Enter>", show_command_});
    interp_.call({"bind", widget_, "<Leave>", hide_command_});
}

TooltipHelper::~TooltipHelper() {
    try {
        if (!tip_.empty() && interp_.call({"winfo", "exists", tip_}) == "1") {
            interp_.call({"destroy", tip_});
        }
    } catch (...) {
    }
}

void TooltipHelper::show() {
    if (!tip_.empty()) {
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
    const int x = number(interp_, {"winfo", "rootx", widget_}) + 25 + offset_x;
    const int y = number(interp_, {"winfo", "rooty", widget_}) + 20 + offset_y;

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
    interp_.call({"label", label, "-text", text_, "-justify", "left", "-background", "#ffffe0",
                  "-relief", "solid", "-borderwidth", "1", "-font", tooltip_font(interp_)});
    interp_.call({"pack", label, "-ipadx", "5", "-ipady", "2"});
    // Leaving the tip counts as leaving the control, with the same check.
    interp_.call({"bind", tip, "<Leave>", hide_command_});
    tip_ = tip;
}

bool TooltipHelper::pointer_within_widget() {
    const std::vector<std::string> pointer =
        split_list(interp_.call({"winfo", "pointerxy", widget_}));
    if (pointer.size() != 2) {
        return false;
    }
    const int px = std::stoi(pointer[0]);
    const int py = std::stoi(pointer[1]);
    const int left = number(interp_, {"winfo", "rootx", widget_});
    const int top = number(interp_, {"winfo", "rooty", widget_});
    const int width = number(interp_, {"winfo", "width", widget_});
    const int height = number(interp_, {"winfo", "height", widget_});
    return px >= left && px < left + width && py >= top && py < top + height;
}

void TooltipHelper::hide() {
    if (tip_.empty() || pointer_within_widget()) {
        return;
    }
    const std::string tip = std::move(tip_);
    tip_.clear();
    if (interp_.call({"winfo", "exists", tip}) == "1") {
        interp_.call({"destroy", tip});
    }
}

}  // namespace tk
