// Drops of files through tkdnd, the drag-and-drop extension of Tk.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/drop_targets.hpp"
#include "support/tk/interp.hpp"

namespace mde {

// The paths of a tkdnd drop's data, a Tcl list, in the drop's order, each
// whole and mended (editor::repaired_path). Data that is no list gives none,
// with a "[WARN] " line.
std::vector<std::string> tkdnd_dropped_paths(const std::string& data);

class TkdndDropBackend : public DropBackend {
  public:
    explicit TkdndDropBackend(tk::Interp& tk) : tk_(tk) {}
    void register_target(DropTargets& targets, const std::string& widget) override;
    std::string mechanism() const override { return "tkdnd"; }

  private:
    void _route_main_window(DropTargets& targets);

    tk::Interp& tk_;
    std::vector<tk::Command> commands_;
    bool routing_ = false;
    std::pair<int, int> drop_point_{-1, -1};
};

}  // namespace mde
