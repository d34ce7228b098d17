// Tk's own dialogs, as drawn by its scripts on X11, speak Japanese.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_texts.hpp"
#include "app/tk_dialogs.hpp"
#include "support/tk/interp.hpp"
#include "support/tk/text.hpp"

namespace {

// Every button below `window`, depth first.
std::vector<std::string> buttons(tk::Interp& tk, const std::string& window) {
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
    ADD_FAILURE() << "no button shows " << text;
    tk.call({"destroy", window});
}

// The one toplevel the dialog made beside the root window.
std::string dialog_window(tk::Interp& tk) {
    for (const std::string& child : tk::split_list(tk.call({"winfo", "children", "."}))) {
        if (tk.call({"winfo", "toplevel", child}) == child) {
            return child;
        }
    }
    return "";
}

class DialogTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (tk.call({"tk", "windowingsystem"}) != "x11") {
            GTEST_SKIP() << "only X11 draws Tk's dialogs with its scripts";
        }
        mde::use_japanese_dialog_texts(tk);
    }

    // Runs `look` once the dialog that `ask` opens is on the screen; `look`
    // reads it and closes it.
    std::string while_open(std::function<void(const std::string& dialog)> look,
                           std::function<std::string()> ask) {
        tk::Command reader = tk.command([&] { look(dialog_window(tk)); });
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
        EXPECT_EQ(chosen, "");
    }
}

}  // namespace
