// Tk's own dialogs, as drawn by its scripts on X11, speak Japanese.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/dialog_texts.hpp"
#include "app/tk_dialogs.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text.hpp"

namespace {

// Every button below `window`, depth first.
std::vector<std::string> buttons(tk::Interp& tk, const std::string& window) {
    // Collects both themed and classic buttons, because Tk's dialogs may use either kind.
    std::vector<std::string> found;
    for (const std::string& child : tk::split_list(tk.call({"winfo", "children", window}))) {
        const std::string kind = tk.call({"winfo", "class", child});
        if (kind == "TButton" || kind == "Button") {
            found.push_back(child);
        }
        for (std::string& button : buttons(tk, child)) {
            found.push_back(std::move(button));
        }
    }
    return found;
}

std::vector<std::string> button_texts(tk::Interp& tk, const std::string& window) {
    std::vector<std::string> texts;
    for (const std::string& button : buttons(tk, window)) {
        texts.push_back(tk.call({button, "cget", "-text"}));
    }
    return texts;
}

// Presses the button that shows `text`, as a click does.
void press(tk::Interp& tk, const std::string& window, const std::string& text) {
    for (const std::string& button : buttons(tk, window)) {
        if (tk.call({button, "cget", "-text"}) == text) {
            tk.call({button, "invoke"});
            return;
        }
    }
    // Destroying the dialog ends the call waiting on it, so a missing button fails the test
    // instead of hanging it.
    ADD_FAILURE() << "no button shows " << text;
    tk.call({"destroy", window});
}

// The one toplevel the dialog made beside the root window.
std::string dialog_window(tk::Interp& tk) {
    for (const std::string& child : tk::split_list(tk.call({"winfo", "children", "."}))) {
        // A child whose toplevel is itself is a toplevel. The search returns "" if no dialog has
        // opened.
        if (tk.call({"winfo", "toplevel", child}) == child) {
            return child;
        }
    }
    return "";
}

class DialogTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tk on other systems shows native dialogs, which these texts do not affect.
        if (tk.call({"tk", "windowingsystem"}) != "x11") {
            GTEST_SKIP() << "only X11 draws Tk's dialogs with its scripts";
        }
        // The texts are installed before any dialog is created, since each test reads them from a
        // newly built dialog.
        mde::use_japanese_dialog_texts(tk);
    }

    // Runs `look` once the dialog that `ask` opens is on the screen; `look`
    // reads it and closes it.
    std::string while_open(std::function<void(const std::string& dialog)> look,
                           std::function<std::string()> ask) {
        tk::Command reader = tk.command([&] { look(dialog_window(tk)); });
        // ask() blocks inside the dialog's own event loop. That loop fires the timer 300 ms later,
        // and `look` then reads the dialog and closes it, which makes ask() return.
        tk.call({"after", "300", reader});
        return ask();
    }

    tk::Interp tk;
};

TEST_F(DialogTextsTest, MessageBoxButtonsAreJapanese) {
    std::vector<std::string> texts;
    const std::string answer = while_open(
        [&](const std::string& dialog) {
            texts = button_texts(tk, dialog);
            press(tk, dialog, "キャンセル");
        },
        [&] {
            return tk.call({"tk_messageBox", "-type", "yesnocancel", "-title", "確認", "-message",
                            "保存しますか？"});
        });
    // (Y) and (N) give the yes and no buttons their key letters; cancel has none.
    EXPECT_EQ(texts, (std::vector<std::string>{"はい(Y)", "いいえ(N)", "キャンセル"}));
    EXPECT_EQ(answer, "cancel");
}

TEST_F(DialogTextsTest, FileDialogsAreJapanese) {
    struct Case {
        const char* command;
        const char* title;
        const char* action;
    };
    for (const Case& c : {Case{"tk_getOpenFile", "開く", "開く(O)"},
                          Case{"tk_getSaveFile", "名前を付けて保存", "保存(S)"}}) {
        std::string title;
        std::vector<std::string> texts;
        const std::string chosen = while_open(
            [&](const std::string& dialog) {
                title = tk.call({"wm", "title", dialog});
                texts = button_texts(tk, dialog);
                press(tk, dialog, "キャンセル");
            },
            [&] { return tk.call({c.command}); });
        EXPECT_EQ(title, c.title);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.action), texts.end()) << c.command;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "キャンセル"), texts.end()) << c.command;
        // Cancelling a file dialog returns an empty path.
        EXPECT_EQ(chosen, "");
    }
}

}  // namespace

namespace {

using mde::OsErrorNumber;

// The frequent failures of both systems get their sentence; others none.
TEST(OsFailureSentence, NamesTheFrequentFailuresOfBothSystems) {
    constexpr auto errno_value = OsErrorNumber::Kind::errno_value;
    constexpr auto windows = OsErrorNumber::Kind::windows_code;
    const std::string denied = "ファイルへのアクセスが許可されていません。";
    const std::string full = "ディスクの空き容量が足りません。";
    const std::string in_use = "ファイルがほかのプログラムで使用中です。";
    const std::string missing = "ファイルまたはフォルダーが見つかりません。";
    const struct {
        OsErrorNumber error;
        std::string sentence;  // empty: none
    } cases[] = {
        {{errno_value, EACCES}, denied},
        {{errno_value, EPERM}, denied},
        {{errno_value, ENOSPC}, full},
        {{errno_value, ENOENT}, missing},
        {{errno_value, ENOTDIR}, missing},
        {{errno_value, EIO}, ""},
        {{errno_value, EISDIR}, ""},
        {{windows, 5}, denied},   // ERROR_ACCESS_DENIED
        {{windows, 112}, full},   // ERROR_DISK_FULL
        {{windows, 39}, full},    // ERROR_HANDLE_DISK_FULL
        {{windows, 32}, in_use},  // ERROR_SHARING_VIOLATION
        {{windows, 33}, in_use},  // ERROR_LOCK_VIOLATION
        {{windows, 2}, missing},  // ERROR_FILE_NOT_FOUND
        {{windows, 3}, missing},  // ERROR_PATH_NOT_FOUND
        {{windows, 13}, ""},      // ERROR_INVALID_DATA: as errno it would be EACCES
        {{windows, 28}, ""},      // ERROR_OUT_OF_PAPER: as errno it would be ENOSPC
    };
    for (const auto& c : cases) {
        // value_or("") turns "no sentence" into the empty string that the table uses for that
        // case.
        const std::optional<std::string_view> sentence = mde::os_failure_sentence(c.error);
        EXPECT_EQ(sentence.value_or(""), c.sentence)
            << (c.error.kind == windows ? "Windows " : "errno ") << c.error.value;
    }
}

// The sentence stands between the headline and the error's own text; an
// error without one, or that is no OS error, keeps the two lines.
TEST(FailureMessage, PutsTheSentenceAboveTheSystemsText) {
    // An error code for a full disk puts its sentence between the headline and the error's own
    // text, making three lines.
    const mde::FileError full("cannot write: a.json: No space left on device",
                              std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(mde::failure_message("保存に失敗しました。", full),
              "保存に失敗しました。\nディスクの空き容量が足りません。\n"
              "cannot write: a.json: No space left on device");
    // An I/O error has no sentence, so the message stays at two lines.
    const mde::FileError other("cannot read: a.json: Input/output error",
                               std::make_error_code(std::errc::io_error));
    EXPECT_EQ(mde::failure_message("JSONの読み込みに失敗しました。", other),
              "JSONの読み込みに失敗しました。\ncannot read: a.json: Input/output error");
    // A plain runtime_error carries no OS error, so it also keeps two lines.
    const std::runtime_error plain("a.json: data[1] is a whole number, not an object");
    EXPECT_EQ(mde::failure_message("JSONの読み込みに失敗しました。", plain),
              "JSONの読み込みに失敗しました。\na.json: data[1] is a whole number, not an object");
}

}  // namespace
