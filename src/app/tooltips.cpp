// The tooltips of the form's fields and buttons and of the log button, and
// the song list's tips for rows that their column cuts.
#include "app/app.hpp"

namespace mde {

void App::_attach_tooltips() {
    const std::pair<const std::string&, const char*> table[] = {
        {paths.e_song_id, "曲ID（重複禁止）"},
        {paths.e_title, "曲名（日本語あり）"},
        {paths.e_title_ascii, "セグなどに表示されるため半角"},
        {paths.e_genre, "ジャンル名"},
        {paths.e_artist, "アーティスト名"},
        {paths.e_font_idx, "フォントインデックス（標準0だが0だと全角は文字化けする）"},
        {paths.e_game_version, "収録バージョン番号 0=1st,1=sbst 2以降はそのまま"},
        {paths.e_volume, "音量（0-255?とりあえず80くらいにする）"},
        {paths.e_bga_filename, "BGAファイル名（拡張子なし,対応拡張子wmv,mp4）"},
        {paths.e_bga_delay, "BGA遅延（負数で早く再生）"},
    };
    for (const auto& [widget, text] : table) {
        tooltips_.push_back(std::make_unique<tk::TooltipHelper>(tk_, widget, text));
    }
    for (const auto& [key, widget] : form_.level_entries()) {
        tooltips_.push_back(
            std::make_unique<tk::TooltipHelper>(tk_, widget, key + " の難易度（1～12,0で非表示）"));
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
