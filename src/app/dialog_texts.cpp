/*
 * Puts Tk's own dialog texts into Japanese and words OS file errors as Japanese sentences for the
 * error dialog. use_japanese_dialog_texts records each English–Japanese pair of the table with
 * msgcat under Tk's namespace, then switches msgcat to the ja locale. failure_message builds a
 * dialog text from a headline and an exception. For a FileError whose code yields an OS error
 * number, os_failure_sentence picks the Windows table or the errno table by the number's kind, and
 * both tables end in the same four sentences.
 */
#include "app/dialog_texts.hpp"

#include <array>
#include <cerrno>
#include <utility>

namespace mde {

namespace {

// Tk looks its dialogs' texts up by their English text ("&" marks the
// underlined letter); a Japanese label keeps its letter in brackets, as
// Windows writes it.
constexpr std::array<std::pair<const char*, const char*>, 90> kJapanese{{
    {"&Abort", "中止(&A)"},
    {"&About...", "バージョン情報(&A)..."},
    {"All Files", "すべてのファイル"},
    {"Application Error", "アプリケーションエラー"},
    {"&Apply", "適用(&A)"},
    {"Bold", "太字"},
    {"Bold Italic", "太字 斜体"},
    {"&Blue", "青(&B)"},
    {"Cancel", "キャンセル"},
    {"&Cancel", "キャンセル"},
    {"Cannot change to the directory \"%1$s\".\nPermission denied.",
     "フォルダー \"%1$s\" に移動できません。\nアクセスが拒否されました。"},
    {"Choose Directory", "フォルダーの選択"},
    {"Cl&ear", "消去(&E)"},
    {"&Clear Console", "コンソールを消去(&C)"},
    {"Color", "色"},
    {"Console", "コンソール"},
    {"&Copy", "コピー(&C)"},
    {"Cu&t", "切り取り(&T)"},
    {"&Delete", "削除(&D)"},
    {"Details >>", "詳細 >>"},
    {"Directory \"%1$s\" does not exist.", "フォルダー \"%1$s\" は存在しません。"},
    {"&Directory:", "フォルダー(&D):"},
    {"&Edit", "編集(&E)"},
    {"Effects", "効果"},
    {"Error: %1$s", "エラー: %1$s"},
    {"E&xit", "終了(&X)"},
    {"&File", "ファイル(&F)"},
    {"File \"%1$s\" already exists.\nDo you want to overwrite it?",
     "ファイル \"%1$s\" は既に存在します。\n上書きしますか？"},
    {"File \"%1$s\" already exists.\n\n", "ファイル \"%1$s\" は既に存在します。\n\n"},
    {"File \"%1$s\" does not exist.", "ファイル \"%1$s\" は存在しません。"},
    // The open dialog asks with two blanks before "does".
    {"File \"%1$s\"  does not exist.", "ファイル \"%1$s\" は存在しません。"},
    {"File &name:", "ファイル名(&N):"},
    {"File &names:", "ファイル名(&N):"},
    {"Files of &type:", "ファイルの種類(&T):"},
    {"Fi&les:", "ファイル(&L):"},
    {"&Filter", "絞り込み(&F)"},
    {"Fil&ter:", "絞り込み(&T):"},
    {"Font", "フォント"},
    {"&Font:", "フォント(&F):"},
    {"Font st&yle:", "スタイル(&Y):"},
    {"&Green", "緑(&G)"},
    {"&Help", "ヘルプ(&H)"},
    {"Hi", "こんにちは"},
    {"&Hide Console", "コンソールを隠す(&H)"},
    {"&Ignore", "無視(&I)"},
    {"Invalid file name \"%1$s\".", "ファイル名 \"%1$s\" は使えません。"},
    {"Italic", "斜体"},
    {"Log Files", "ログファイル"},
    {"&No", "いいえ(&N)"},
    {"&OK", "OK"},
    {"OK", "OK"},
    {"Ok", "OK"},
    {"Open", "開く"},
    {"&Open", "開く(&O)"},
    {"Open Multiple Files", "複数のファイルを開く"},
    {"P&aste", "貼り付け(&P)"},
    {"&Quit", "終了(&Q)"},
    {"&Red", "赤(&R)"},
    {"Regular", "標準"},
    {"Replace existing file?", "既存のファイルを置き換えますか？"},
    {"&Retry", "再試行(&R)"},
    {"Sample", "サンプル"},
    {"&Save", "保存(&S)"},
    {"Save As", "名前を付けて保存"},
    {"Save To Log", "ログに保存"},
    {"Select Log File", "ログファイルの選択"},
    {"Select a file to source", "読み込むファイルの選択"},
    {"&Selection:", "選択(&S):"},
    {"&Size:", "サイズ(&S):"},
    {"Show &Hidden Directories", "隠しフォルダーを表示(&H)"},
    {"Show &Hidden Files and Directories", "隠しファイルと隠しフォルダーを表示(&H)"},
    {"Skip Messages", "以降のメッセージを表示しない"},
    {"&Source...", "読み込み(&S)..."},
    {"Stri&keout", "取り消し線(&K)"},
    {"Tcl Scripts", "Tcl スクリプト"},
    {"Tcl for Windows", "Tcl for Windows"},
    {"Text Files", "テキストファイル"},
    {"&Underline", "下線(&U)"},
    {"&Yes", "はい(&Y)"},
    {"abort", "中止"},
    {"blue", "青"},
    {"cancel", "キャンセル"},
    {"extension", "拡張子"},
    {"extensions", "拡張子"},
    {"green", "緑"},
    {"ignore", "無視"},
    {"ok", "OK"},
    {"red", "赤"},
    {"retry", "再試行"},
    {"yes", "はい"},
}};

// Windows' error codes (winerror.h), fixed by the system.
constexpr int kWindowsFileNotFound = 2;
constexpr int kWindowsPathNotFound = 3;
constexpr int kWindowsAccessDenied = 5;
// A sharing violation and a lock violation both mean another program holds the file, so both give
// the in-use sentence.
constexpr int kWindowsSharingViolation = 32;
constexpr int kWindowsLockViolation = 33;
constexpr int kWindowsHandleDiskFull = 39;
constexpr int kWindowsDiskFull = 112;

// These four sentences are shared by both tables, so the same trouble reads the same whether its
// number came as an errno or as a Windows code.
constexpr std::string_view kAccessDenied = "ファイルへのアクセスが許可されていません。";
constexpr std::string_view kDiskFull = "ディスクの空き容量が足りません。";
constexpr std::string_view kInUse = "ファイルがほかのプログラムで使用中です。";
constexpr std::string_view kNotFound = "ファイルまたはフォルダーが見つかりません。";

// No permission covers both EACCES and EPERM. ENOTDIR, a path through something that is not a
// folder, reads as not found like ENOENT. No errno here gives the in-use sentence, and any other
// value gives nothing.
std::optional<std::string_view> errno_sentence(int value) {
    switch (value) {
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOSPC:
            return kDiskFull;
        case ENOENT:
        case ENOTDIR:
            return kNotFound;
        default:
            return std::nullopt;
    }
}

// Seven codes have a sentence. Any other value gives nothing, and the dialog then shows only the
// system's own words from what().
std::optional<std::string_view> windows_sentence(int value) {
    switch (value) {
        case kWindowsAccessDenied:
            return kAccessDenied;
        case kWindowsDiskFull:
        case kWindowsHandleDiskFull:
            return kDiskFull;
        case kWindowsSharingViolation:
        case kWindowsLockViolation:
            return kInUse;
        case kWindowsFileNotFound:
        case kWindowsPathNotFound:
            return kNotFound;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The kind picks the table because the two numbering schemes overlap: value 5 read as a Windows
// code is access denied, while as an errno it goes through the errno switch instead.
std::optional<std::string_view> os_failure_sentence(OsErrorNumber error) {
    return error.kind == OsErrorNumber::Kind::windows_code ? windows_sentence(error.value)
                                                           : errno_sentence(error.value);
}

// For the headline "保存に失敗しました。" and a FileError whose code maps to ENOSPC, the text is three
// lines: the headline, the full-disk sentence, then what(). Any other exception, a code without an
// OS number, or a number without a sentence leaves two lines. No newline follows what().
std::string failure_message(std::string_view headline, const std::exception& failure) {
    std::string message(headline);
    message += '\n';
    // The cast yields null for any exception that is not a FileError, so such an exception skips
    // the sentence.
    if (const auto* file_error = dynamic_cast<const FileError*>(&failure)) {
        if (const std::optional<OsErrorNumber> number = os_error_number(file_error->code())) {
            if (const std::optional<std::string_view> sentence = os_failure_sentence(*number)) {
                message += *sentence;
                message += '\n';
            }
        }
    }
    message += failure.what();
    return message;
}

void use_japanese_dialog_texts(tk::Interp& tk) {
    // msgcat must be loaded before the ::msgcat commands below exist.
    tk.call({"package", "require", "msgcat"});
    // The dialogs look their texts up in Tk's namespace; each text is one
    // word of the command that records it, never part of a script.
    for (const auto& [english, japanese] : kJapanese) {
        tk.call({"namespace", "inscope", "::tk", "::msgcat::mcset", "ja", english, japanese});
    }
    // The locale is switched after all texts are recorded. msgcat lookups then use the ja texts,
    // and a text with no entry comes back in English.
    tk.call({"::msgcat::mclocale", "ja"});
}

}  // namespace mde
