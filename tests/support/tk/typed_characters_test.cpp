#include "support/tk/typed_characters.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/tk/private_display.hpp"
#include "support/tk/text_var.hpp"

namespace {

using mde::testing::xdotool;

// A field with the focus on a display of its own, typed into with real keys.
class TypedCharactersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tk::take_typed_characters_whole(interp);
        interp.call({"wm", "geometry", ".", "400x100+0+0"});
    }

    // A field of `widget_class` bound to `var`, with the keyboard's focus.
    void field(const char* widget_class) {
        interp.call({widget_class, ".e", "-textvariable", var.name()});
        interp.call({"pack", ".e"});
        interp.call({"update"});
        interp.call({"focus", "-force", ".e"});
        interp.call({"update"});
    }

    std::string length() { return interp.call({"string", "length", interp.call({".e", "get"})}); }

    mde::testing::PrivateDisplay display;
    tk::Interp interp;
    tk::TextVar var{interp};
};

// Typed, U+1F3B5 is a pair of halves like a pasted one; BackSpace and
// Delete take the pair whole: no half left behind, no stray bytes, none of
// the memory beyond.
TEST_F(TypedCharactersTest, ACharacterBeyondTheBmpIsTypedAsThePairAPasteGives) {
    for (const char* widget_class : {"ttk::entry", "entry", "ttk::combobox"}) {
        field(widget_class);
        xdotool(interp, {"type", "--delay", "500", "x🎵"});
        EXPECT_EQ(var.get(), "x🎵") << widget_class;
        EXPECT_EQ(length(), "3") << widget_class;  // x and the two halves
        EXPECT_EQ(interp.call({".e", "index", "insert"}), "3") << widget_class;

        xdotool(interp, {"key", "--delay", "120", "BackSpace"});
        EXPECT_EQ(var.get(), "x") << widget_class;
        xdotool(interp, {"type", "--delay", "500", "🎵y"});
        xdotool(interp, {"key", "--delay", "120", "Home", "Right", "Delete"});
        EXPECT_EQ(var.get(), "xy") << widget_class;
        // Beside plain characters and with a selection, the keys do as before.
        xdotool(interp, {"key", "--delay", "120", "Delete", "BackSpace"});
        EXPECT_EQ(var.get(), "") << widget_class;
        var.set("abc🎵");
        interp.call({".e", "selection", "range", "1", "3"});
        interp.call({".e", "icursor", "3"});
        xdotool(interp, {"key", "--delay", "120", "BackSpace"});
        EXPECT_EQ(var.get(), "a🎵") << widget_class;
        interp.call({"destroy", ".e"});
        var.set("");
    }
}

// The cursor never stands between the halves of a pair: the arrows pass it
// whole, with and without Shift, and a click or a drag that lands between
// them is moved beside it.
TEST_F(TypedCharactersTest, TheCursorPassesAPairWhole) {
    for (const char* widget_class : {"ttk::entry", "ttk::combobox"}) {
        field(widget_class);
        var.set("a🎵b");  // a, two halves, b: indices 0 1 2 3 4
        interp.call({".e", "icursor", "1"});
        xdotool(interp, {"key", "--delay", "120", "Right"});
        EXPECT_EQ(interp.call({".e", "index", "insert"}), "3") << widget_class;
        xdotool(interp, {"key", "--delay", "120", "Left"});
        EXPECT_EQ(interp.call({".e", "index", "insert"}), "1") << widget_class;
        xdotool(interp, {"key", "--delay", "120", "shift+Right"});
        EXPECT_EQ(interp.call({".e", "index", "insert"}), "3") << widget_class;
        EXPECT_EQ(interp.call({".e", "index", "sel.last"}), "3") << widget_class;
        // Typing at the cursor now keeps the character whole.
        xdotool(interp, {"key", "--delay", "120", "End", "Left", "Left"});
        xdotool(interp, {"type", "--delay", "300", "x"});
        EXPECT_EQ(var.get(), "ax🎵b") << widget_class;

        // A click's place, then a drag's selection, between the halves.
        var.set("a🎵b");
        interp.call({".e", "icursor", "2"});
        interp.call({"::mde_snap_whole", ".e"});
        EXPECT_EQ(interp.call({".e", "index", "insert"}), "3") << widget_class;
        interp.call({".e", "selection", "range", "2", "4"});
        interp.call({"::mde_snap_whole", ".e"});
        EXPECT_EQ(interp.call({".e", "index", "sel.first"}), "1") << widget_class;
        EXPECT_EQ(interp.call({".e", "index", "sel.last"}), "4") << widget_class;
        const std::string script = interp.call({"bind", "TEntry", "<Button-1>"});
        EXPECT_NE(script.find("::mde_snap_whole %W"), std::string::npos) << script;
        interp.call({"destroy", ".e"});
        var.set("");
    }
}

TEST_F(TypedCharactersTest, OtherKeysTypeAsBefore) {
    field("ttk::entry");
    xdotool(interp, {"type", "--delay", "80", "a{b}[c] $d\\"});
    EXPECT_EQ(var.get(), "a{b}[c] $d\\");
    xdotool(interp, {"key", "--delay", "80", "Home", "Delete", "End", "BackSpace"});
    EXPECT_EQ(var.get(), "{b}[c] $d");
    xdotool(interp, {"type", "--delay", "500", "曲"});
    EXPECT_EQ(var.get(), "{b}[c] $d曲");
}

}  // namespace
