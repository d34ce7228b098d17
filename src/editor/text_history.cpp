/*
 * Records a text field's edits as steps that each hold only the changed bytes between the
 * unchanged head and tail, and replays them for undo and redo. record() computes each step and
 * hands it to join(), which may grow the last undo step instead of adding a new one. undo() and
 * redo() move one step between the two stacks and apply it to the caller's current text, so
 * `current` must be exactly the text that step left behind.
 */
#include "editor/text_history.hpp"

#include <algorithm>
#include <utility>

#include "support/utf8.hpp"

namespace mde::editor {

namespace {

// Only space and tab split runs, so a newline or U+3000 counts as part of a word.
bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Whether `text` is one character (code point) of UTF-8.
bool one_character(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!is_utf8_continuation(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// Whether two characters belong to one run: both spaces or both not.
bool same_run(std::string_view a, std::string_view b) {
    // Space and tab are single bytes, so one byte from each side is enough to tell the run.
    return is_space(a.back()) == is_space(b.front());
}

// Needs at + remove <= text.size(); undo and redo hold to this only when `current` matches the
// step.
std::string apply(std::string_view text, std::size_t at, std::size_t remove,
                  std::string_view insert) {
    std::string result;
    result.reserve(text.size() - remove + insert.size());
    result.append(text.substr(0, at));
    result.append(insert);
    result.append(text.substr(at + remove));
    return result;
}

// A capacity above an empty string's means heap storage; the added byte is the terminator.
std::size_t heap_bytes(const std::string& text) {
    // A short text lives inside the string itself.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

}  // namespace

void TextHistory::record(std::string_view before, std::string_view after, Kind kind) {
    if (before == after) {
        return;
    }
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // Bounding the suffix by shorter - prefix keeps it from overlapping the prefix. For "abc" to
    // "abXc", prefix is 2 and suffix is 1, giving at 2, removed "" and inserted "X".
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    Step step{prefix, std::string(before.substr(prefix, before.size() - prefix - suffix)),
              std::string(after.substr(prefix, after.size() - prefix - suffix)), false};
    // A single key: one character in, or one out.
    step.joinable = kind == Kind::key && ((step.removed.empty() && one_character(step.inserted)) ||
                                          (step.inserted.empty() && one_character(step.removed)));
    // A new change makes the undone steps unreachable, whether or not it joins.
    redo_.clear();
    if (!join(step)) {
        undo_.push_back(std::move(step));
    }
}

bool TextHistory::join(const Step& step) {
    // Both steps must be single keys; a step restored by redo is never joinable.
    if (!step.joinable || undo_.empty() || !undo_.back().joinable) {
        return false;
    }
    Step& last = undo_.back();
    if (!step.inserted.empty()) {
        // Typing on at the end of the run.
        if (!last.removed.empty() || step.at != last.at + last.inserted.size() ||
            !same_run(last.inserted, step.inserted)) {
            return false;
        }
        last.inserted += step.inserted;
        return true;
    }
    if (!last.inserted.empty() || !same_run(step.removed, last.removed)) {
        return false;
    }
    // For example, a last step that removed "c" at 5, followed by removing "b" at 4, becomes
    // removed "bc" at 4.
    if (step.at + step.removed.size() == last.at) {  // Backspace
        last.removed.insert(0, step.removed);
        last.at = step.at;
        return true;
    }
    if (step.at == last.at) {  // Delete
        last.removed += step.removed;
        return true;
    }
    return false;
}

std::string TextHistory::undo(std::string_view current) {
    Step step = std::move(undo_.back());
    undo_.pop_back();
    std::string text = apply(current, step.at, step.inserted.size(), step.removed);
    step.joinable = false;  // a key typed after a redo starts a step of its own
    redo_.push_back(std::move(step));
    return text;
}

std::string TextHistory::redo(std::string_view current) {
    Step step = std::move(redo_.back());
    redo_.pop_back();
    std::string text = apply(current, step.at, step.removed.size(), step.inserted);
    undo_.push_back(std::move(step));
    return text;
}

void TextHistory::clear() noexcept {
    undo_.clear();
    redo_.clear();
}

std::size_t TextHistory::memory_bytes() const noexcept {
    // Counts reserved capacity, not just the size, since the vectors hold that memory.
    std::size_t bytes = (undo_.capacity() + redo_.capacity()) * sizeof(Step);
    for (const std::vector<Step>* steps : {&undo_, &redo_}) {
        for (const Step& step : *steps) {
            bytes += heap_bytes(step.removed) + heap_bytes(step.inserted);
        }
    }
    return bytes;
}

}  // namespace mde::editor
