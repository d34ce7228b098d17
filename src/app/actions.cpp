// The editor's commands as the window offers them: one Tcl command per
// command of the action table, made once, which the menus, the buttons and
// the keys all run; and the menu items greyed while their command has
// nothing to act on.
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/menu_label.hpp"
#include "editor/actions.hpp"

namespace mde {

using editor::Action;

void App::_run_action(Action action) {
    switch (action) {
        case Action::open:
            cmd_open();
            return;
        case Action::save:
            cmd_save();
            return;
        case Action::save_as:
            cmd_save_as();
            return;
        case Action::add_folder:
            cmd_add_bms_folder();
            return;
        case Action::quit:
            cmd_quit();
            return;
        case Action::undo:
            cmd_undo();
            return;
        case Action::redo:
            cmd_redo();
            return;
        case Action::new_song:
            cmd_new();
            return;
        case Action::save_one:
            cmd_save_one();
            return;
        case Action::delete_song:
            cmd_delete();
            return;
        case Action::duplicate:
            cmd_duplicate();
            return;
        case Action::bulk_change:
            cmd_bulk_change();
            return;
        case Action::sort_by_id:
            cmd_sort_by_id();
            return;
        case Action::check_database:
            cmd_check_database();
            return;
        case Action::find:
            _focus_search();
            return;
        case Action::usage:
            cmd_usage();
            return;
        case Action::about:
            cmd_about();
            return;
        case Action::open_log:
            open_log();
            return;
    }
}

bool App::_action_enabled(Action action) const {
    switch (action) {
        case Action::undo:
            return doc_.can_undo();
        case Action::redo:
            return doc_.can_redo();
        case Action::delete_song:
        case Action::duplicate:
            return selected_position().has_value();
        case Action::bulk_change:
            return !list_.rows().empty();
        default:
            return true;
    }
}

const std::string& App::_action_command(Action action) {
    std::string& name = actions_.commands[static_cast<std::size_t>(action)];
    if (name.empty()) {
        name = callback([this, action] { _run_action(action); });
    }
    return name;
}

void App::_add_action_item(const std::string& menu, Action action) {
    const editor::ActionSpec& spec = editor::action_spec(action);
    const std::string label(spec.label);
    tk_.call({menu, "add", "command", "-label", label, "-underline", mnemonic_index(label),
              "-accelerator", std::string(spec.accelerator), "-command", _action_command(action)});
    actions_.items.push_back({menu, tk_.call({menu, "index", "end"}), action});
}

void App::_bind_action_keys() {
    // One command takes every key of the table: the key's name and its
    // modifier state say which command runs. While a modal dialog holds the
    // grab (Tk's own dialogs take one) a key does nothing, as it would act
    // inside the dialog.
    constexpr int kShiftBit = 1;
    commands_.push_back(tk_.command(
        [this](const std::vector<std::string>& args) {
            if (!tk_.call({"grab", "current"}).empty()) {
                return std::string();
            }
            const std::optional<Action> action =
                editor::action_for_key(args.at(0), (std::stoi(args.at(1)) & kShiftBit) != 0);
            if (action == Action::undo || action == Action::redo) {
                // The focused field's own typing first, then the songs.
                _undo_key(action == Action::redo);
            } else if (action) {
                _run_action(*action);
            }
            return std::string();
        },
        2, 2, "key state"));
    const std::string on_key = commands_.back().name();
    for (const editor::ActionSpec& spec : editor::action_specs()) {
        for (const editor::KeyChord& chord : spec.keys) {
            if (chord.key.empty()) {
                continue;
            }
            std::vector<std::string> events;
            if (chord.key.size() == 1) {
                // Ctrl and the letter in either case: Caps Lock gives the
                // other one without Shift.
                const char lower = chord.key[0];
                const char upper = static_cast<char>(lower - 'a' + 'A');
                events = {std::string("<Control-") + lower + ">",
                          std::string("<Control-") + upper + ">"};
            } else {
                events = {"<" + std::string(chord.key) + ">"};
            }
            for (const std::string& event : events) {
                tk_.call({"bind", "all", event, tk::List{on_key, std::string(chord.key), "%s"}});
            }
        }
    }
}

// The undo items name the change they would take back or make again.
void App::_update_actions() {
    for (const ActionItem& item : actions_.items) {
        const bool enabled = _action_enabled(item.action);
        tk_.call(
            {item.menu, "entryconfigure", item.index, "-state", enabled ? "normal" : "disabled"});
        if (item.action != Action::undo && item.action != Action::redo) {
            continue;
        }
        const bool undo = item.action == Action::undo;
        const std::string plain(editor::action_spec(item.action).label);
        const std::string label = enabled ? std::string(undo ? "元に戻す" : "やり直し") + "：" +
                                                (undo ? doc_.undo_name() : doc_.redo_name())
                                          : plain;
        tk_.call({item.menu, "entryconfigure", item.index, "-label", label, "-underline",
                  enabled ? std::string("-1") : mnemonic_index(plain)});
    }
}

}  // namespace mde
