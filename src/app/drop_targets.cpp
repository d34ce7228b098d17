/*
 * Routes files dropped on the window to the handler of the widget that takes them. add has the
 * backend register the widget before recording it with its handler. A drop found by widget path or
 * by screen point goes to the first recorded target that is that widget or an ancestor of it.
 */
#include "app/drop_targets.hpp"

namespace mde {

namespace {

// The prefix must end at a dot: ".f.list" lies within ".f", but ".form" does not.
bool is_within(const std::string& widget, const std::string& target) {
    return widget == target || widget.starts_with(target + ".");
}

}  // namespace

DropTargets::DropTargets(tk::Interp& tk, std::unique_ptr<DropBackend> backend)
    : tk_(tk), backend_(std::move(backend)) {}

void DropTargets::add(const std::string& widget, DropHandler handler) {
    if (!backend_) {
        throw std::runtime_error("no drag-and-drop support");
    }
    backend_->register_target(*this, widget);
    targets_.emplace_back(widget, std::move(handler));
}

const DropHandler* DropTargets::handler_of(const std::string& widget) const {
    for (const auto& [target, handler] : targets_) {
        if (is_within(widget, target)) {
            return &handler;
        }
    }
    return nullptr;
}

const DropHandler* DropTargets::handler_at(int root_x, int root_y) const {
    return handler_of(
        tk_.call({"winfo", "containing", std::to_string(root_x), std::to_string(root_y)}));
}

void DropTargets::deliver(const std::string& widget, const std::vector<std::string>& paths) const {
    if (const DropHandler* handler = handler_of(widget)) {
        (*handler)(paths);
    }
}

void DropTargets::deliver_at(int root_x, int root_y, const std::vector<std::string>& paths) const {
    if (const DropHandler* handler = handler_at(root_x, root_y)) {
        (*handler)(paths);
    }
}

}  // namespace mde
