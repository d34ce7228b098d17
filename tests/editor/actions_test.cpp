#include "editor/actions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

using mde::editor::Action;
using mde::editor::action_for_key;
using mde::editor::action_spec;
using mde::editor::action_specs;

// Keys as Tk names them: the letter's case follows Shift or Caps Lock, the
// Shift bit alone tells save from save as and undo from redo.
TEST(ActionKeys, EachKeyRunsItsCommand) {
    const struct {
        std::string_view key;
        bool shift;
        std::optional<Action> expected;
    } cases[] = {
        {"o", false, Action::open},      {"O", true, Action::open},
        {"s", false, Action::save},      {"S", false, Action::save},  // Caps Lock
        {"S", true, Action::save_as},    {"s", true, Action::save_as},
        {"z", false, Action::undo},      {"Z", true, Action::redo},
        {"y", false, Action::redo},      {"n", false, Action::new_song},
        {"d", false, Action::duplicate}, {"f", false, Action::find},
        {"F1", false, Action::usage},    {"q", false, std::nullopt},
        {"F2", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(action_for_key(c.key, c.shift), c.expected)
            << c.key << (c.shift ? " with Shift" : "");
    }
}

// No key is claimed twice: a second claim would never run.
TEST(ActionKeys, EveryBoundKeyRunsTheCommandThatBindsIt) {
    for (const auto& spec : action_specs()) {
        for (const auto& chord : spec.keys) {
            if (chord.key.empty()) {
                continue;
            }
            for (bool shift : {false, true}) {
                const bool bound = chord.shift == mde::editor::Shift::either ||
                                   (chord.shift == mde::editor::Shift::with) == shift;
                if (bound) {
                    EXPECT_EQ(action_for_key(chord.key, shift), spec.action) << spec.label;
                }
            }
        }
    }
}

// Every menu label carries the letter that picks it, and no two items of the
// menu bar's menus would need the same label.
TEST(ActionLabels, MenuLabelsCarryTheirLetter) {
    std::set<std::string_view> labels;
    for (const auto& spec : action_specs()) {
        if (spec.label.empty()) {
            continue;
        }
        const std::size_t open = spec.label.find('(');
        ASSERT_NE(open, std::string_view::npos) << spec.label;
        EXPECT_EQ(spec.label.substr(open + 2, 1), ")") << spec.label;
        EXPECT_TRUE(labels.insert(spec.label).second) << spec.label;
    }
    EXPECT_EQ(action_spec(Action::save_as).accelerator, "Ctrl+Shift+S");
}

}  // namespace
