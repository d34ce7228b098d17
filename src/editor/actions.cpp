/*
 * Holds one row per editor command in a constant table whose index is the Action value, so
 * action_spec is a plain index. The static_asserts stop the build if a row is missing or out of
 * order. action_for_key scans the rows in table order and returns the first command whose chord
 * matches both the pressed key and the Shift state.
 */
#include "editor/actions.hpp"

namespace mde::editor {

namespace {

using enum Action;

constexpr ActionSpec kActions[] = {
    {open, "開く(O)...", "Ctrl+O", {{{"o"}}}},
    {save, "保存(S)", "Ctrl+S", {{{"s", Shift::without}}}},
    {save_as, "名前を付けて保存(A)...", "Ctrl+Shift+S", {{{"s", Shift::with}}}},
    {add_folder, "BMSフォルダから曲を追加(B)…", "", {}},
    {quit, "終了(X)", "", {}},
    {undo, "元に戻す(U)", "Ctrl+Z", {{{"z", Shift::without}}}},
    // Ctrl+Shift+Z redoes too, as on macOS and in many editors.
    {redo, "やり直し(R)", "Ctrl+Y", {{{"y"}, {"z", Shift::with}}}},
    {new_song, "", "Ctrl+N", {{{"n"}}}},
    {save_one, "", "", {}},
    {delete_song, "削除(D)...", "Delete", {}},
    {duplicate, "曲を複製(C)", "Ctrl+D", {{{"d"}}}},
    {bulk_change, "一括変更(B)...", "", {}},
    {sort_by_id, "", "", {}},
    {check_database, "データの検査(C)...", "", {}},
    {find, "", "Ctrl+F", {{{"f"}}}},
    {usage, "使い方(H)", "F1", {{{"F1"}}}},
    {about, "バージョン情報(A)...", "", {}},
    {open_log, "", "", {}},
};

static_assert(std::size(kActions) == ACTION_COUNT);

constexpr bool in_enum_order() {
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
        if (static_cast<std::size_t>(kActions[i].action) != i) {
            return false;
        }
    }
    return true;
}
static_assert(in_enum_order(), "the table lists the commands in their enum's order");

bool same_key(std::string_view bound, std::string_view pressed) {
    if (bound.size() == 1 && pressed.size() == 1) {
        // Only ASCII capitals are folded, so "O" typed with Caps Lock on still matches a bound
        // "o". Longer names such as "F1" must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(bound[0]) == lower(pressed[0]);
    }
    return bound == pressed;
}

}  // namespace

const ActionSpec& action_spec(Action action) noexcept {
    return kActions[static_cast<std::size_t>(action)];
}

std::span<const ActionSpec> action_specs() noexcept {
    return kActions;
}

std::optional<Action> action_for_key(std::string_view key, bool shift) noexcept {
    for (const ActionSpec& spec : kActions) {
        for (const KeyChord& chord : spec.keys) {
            // A row's unused second chord has an empty key and is skipped.
            if (chord.key.empty() || !same_key(chord.key, key)) {
                continue;
            }
            // Shift::either accepts both states. Otherwise the chord's with or without must agree
            // with `shift`: Ctrl+S runs save and Ctrl+Shift+S runs save_as.
            if (chord.shift == Shift::either || (chord.shift == Shift::with) == shift) {
                return spec.action;
            }
        }
    }
    return std::nullopt;
}

}  // namespace mde::editor
