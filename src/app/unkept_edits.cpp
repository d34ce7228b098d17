// Edits the form holds that are not yet kept with "変更を一時保存": the
// question before anything replaces them, and undo and redo of each field's
// own typing where the cursor is.
#include "app/app.hpp"

namespace mde {

bool App::_may_replace_form() {
    if (!form_model_.changed()) {
        return true;
    }
    switch (dialogs_.ask_yes_no_cancel(
        "確認", "編集中の曲の変更がまだ一時保存されていません。一時保存しますか？")) {
        case Answer::Yes:
            // A refused save has shown why; the texts stay as typed.
            return cmd_save_one();
        case Answer::No:
            form_model_.revert();
            form_.show();
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

void App::_undo_key(bool redo) {
    const std::string focus = tk_.call({"focus"});
    if (const std::optional<std::size_t> field = form_.field_at(focus)) {
        if (redo ? form_model_.redo(*field) : form_model_.undo(*field)) {
            form_.show();
            return;
        }
    } else if (focus == paths.search_entry &&
               (redo ? list_.search_history().can_redo() : list_.search_history().can_undo())) {
        if (!_may_replace_form()) {
            return;
        }
        const std::string text = redo ? list_.search_history().redo(list_.search())
                                      : list_.search_history().undo(list_.search());
        search_field_.written_by_program = true;
        search_var.set(text);
        search_field_.written_by_program = false;
        list_.set_search(text);
        _refresh_list_quietly();
        return;
    }
    if (redo) {
        cmd_redo();
    } else {
        cmd_undo();
    }
}

}  // namespace mde
