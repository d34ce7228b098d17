// The editor's commands, each once: its menu label with the letter that picks
// it, the key text shown beside it, and the keys that run it from anywhere in
// the window. The window builds its menus, buttons and key bindings from this
// table; adding a command is one row here and its handler there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mde::editor {

enum class Action : std::uint8_t {
    open,
    save,
    save_as,
    add_folder,
    quit,
    undo,
    redo,
    new_song,
    save_one,
    delete_song,
    duplicate,
    bulk_change,
    sort_by_id,
    check_database,
    find,
    usage,
    about,
    open_log,
};
inline constexpr std::size_t ACTION_COUNT = static_cast<std::size_t>(Action::open_log) + 1;

// Whether a Ctrl+letter key counts with Shift held, without it, or either way.
// Caps Lock changes the letter's case, not this.
enum class Shift : std::uint8_t { either, without, with };

// A key that runs a command: a letter with Ctrl ("o" is Ctrl+O), or a key of
// its own by its Tk name ("F1"). An empty key is none.
struct KeyChord {
    std::string_view key;
    Shift shift = Shift::either;
};

struct ActionSpec {
    Action action;
    // The menu label, with its letter in brackets; empty for a command that
    // no menu offers.
    std::string_view label;
    // The key shown beside the label ("Ctrl+O"); empty for none.
    std::string_view accelerator;
    // Keys bound for the whole window; the list's own keys (Delete) are
    // bound by the list.
    std::array<KeyChord, 2> keys;
};

const ActionSpec& action_spec(Action action) noexcept;
std::span<const ActionSpec> action_specs() noexcept;

// The command a key runs: `key` as Tk names it (either case of a letter) with
// Ctrl for a letter, `shift` whether Shift was held.
std::optional<Action> action_for_key(std::string_view key, bool shift) noexcept;

}  // namespace mde::editor
