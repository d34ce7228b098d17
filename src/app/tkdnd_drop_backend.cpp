#include "app/tkdnd_drop_backend.hpp"

#include "editor/dropped_paths.hpp"
#include "support/log.hpp"
#include "support/tk/text.hpp"

namespace mde {

namespace {

// tkdnd takes a drop handler's result as the action the drop performed.
constexpr const char* kCopied = "copy";
constexpr const char* kRefused = "refuse_drop";

}  // namespace

std::vector<std::string> tkdnd_dropped_paths(const std::string& data) {
    std::vector<std::string> paths;
    try {
        paths = tk::split_list(data);
    } catch (const std::exception& e) {
        log(std::string("[WARN] a drop's data is no list of paths: ") + e.what());
        return {};
    }
    for (std::string& path : paths) {
        path = editor::repaired_path(path);
    }
    return paths;
}

// tkdnd on X11 may hand a drop to the main window instead of the control
// under the pointer. The main window is then a drop target too, and sends
// each drop on to the control where it happened, by the last position the
// drag reported; over no control that takes drops, the drop is refused.
void TkdndDropBackend::_route_main_window(DropTargets& targets) {
    tk_.call({"tkdnd::drop_target", "register", ".", "DND_Files"});
    commands_.push_back(tk_.command(
        [this, &targets](const std::vector<std::string>& args) {
            drop_point_ = {std::stoi(args[0]), std::stoi(args[1])};
            return std::string(
                targets.handler_at(drop_point_.first, drop_point_.second) ? kCopied : kRefused);
        },
        2, 2, "rootX rootY"));
    tk_.call({"bind", ".", "<<DropPosition>>", tk::List{commands_.back().name(), "%X", "%Y"}});
    commands_.push_back(tk_.command(
        [this, &targets](const std::vector<std::string>& args) {
            targets.deliver_at(drop_point_.first, drop_point_.second,
                               tkdnd_dropped_paths(args.front()));
            return std::string(kCopied);
        },
        1, 1, "data"));
    tk_.call({"bind", ".", "<<Drop:DND_Files>>", tk::List{commands_.back().name(), "%D"}});
    routing_ = true;
}

void TkdndDropBackend::register_target(DropTargets& targets, const std::string& widget) {
    if (!routing_) {
        _route_main_window(targets);
    }
    tk_.call({"tkdnd::drop_target", "register", widget, "DND_Files"});
    commands_.push_back(tk_.command(
        [&targets, widget](const std::vector<std::string>& args) {
            targets.deliver(widget, tkdnd_dropped_paths(args.front()));
            return std::string(kCopied);
        },
        1, 1, "data"));
    tk_.call({"bind", widget, "<<Drop:DND_Files>>", tk::List{commands_.back().name(), "%D"}});
}

}  // namespace mde
