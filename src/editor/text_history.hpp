// One text field's own history of changes, for undo and redo where the
// cursor is. Each step keeps only the bytes a change took out and the bytes
// it put in their place, so a text typed one key at a time costs memory per
// key, not per text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mde::editor {

class TextHistory {
  public:
    // How a change came: a key typed or deleted joins the step before it
    // while the keys continue one run (a word, or a run of spaces, typed or
    // deleted in a row); a paste, a cut, an import or a replaced selection
    // is a step of its own.
    enum class Kind { key, whole };

    // Records the change from `before` to `after` (the text as it stood after
    // the last recorded change, and as it stands now); forgets what was undone.
    void record(std::string_view before, std::string_view after, Kind kind);

    bool can_undo() const noexcept { return !undo_.empty(); }
    bool can_redo() const noexcept { return !redo_.empty(); }
    // The text before the last step, from `current`, the text after it; call
    // only when can_undo().
    std::string undo(std::string_view current);
    // The text after the step last undone, from `current`; call only when can_redo().
    std::string redo(std::string_view current);
    // Forgets every step.
    void clear() noexcept;

    // The bytes the history holds on the heap (steps and their texts).
    std::size_t memory_bytes() const noexcept;

  private:
    struct Step {
        std::size_t at;        // byte offset of the change
        std::string removed;   // the bytes it took out
        std::string inserted;  // the bytes it put in
        bool joinable;
    };
    // Joins a key's step into the last one when they make one run.
    bool join(const Step& step);

    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

}  // namespace mde::editor
