// The tooltips of the form's fields and buttons and of the log button, and
// the song list's tips for rows that their column cuts.
#include "app/app.hpp"
#include "editor/form_fields.hpp"

namespace mde {

void App::_attach_tooltips() {
    for (const editor::FormField& field : editor::FORM_FIELDS) {
        tooltips_.push_back(std::make_unique<tk::TooltipHelper>(tk_, paths.field_of(field.key),
                                                                std::string(field.tooltip)));
    }
    const std::pair<const std::string&, const char*> buttons[] = {
        {paths.btn_new, "新しい曲データを作成します（song_idは自動採番）"},
        {paths.btn_save_one, "現在編集中の曲データを一旦保存します。jsonには保存しません。"},
        {paths.btn_delete, "選択中の曲データを削除します（確認ダイアログあり）"},
        {paths.frame_bms_drop, "ドラッグ＆ドロップにも対応しています"},
        {paths.btn_sort_id, "曲ID順でJSONを並び替えます"},
        {paths.open_log_btn, "ログファイル(app.log)を開きます"},
    };
    for (const auto& [widget, text] : buttons) {
        tooltips_.push_back(std::make_unique<tk::TooltipHelper>(tk_, widget, text));
    }
    list_view_.attach_row_tooltip();
}

}  // namespace mde
