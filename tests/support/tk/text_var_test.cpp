/*
 * Tests tk::TextVar, which ties C++ text to a variable in one Interp. Text set from C++ must read
 * back the same from get, from Tcl's set and from a bound entry. on_change must report each write,
 * whether it comes from the widget, from set or from a script, and must keep doing so after an
 * unset. An exception from the callback must reach whoever wrote, and each variable must get a
 * name of its own. Every case runs in a fresh working directory, so a file that evaluated text
 * would create can be looked for.
 */
#include "support/tk/text_var.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/tk/hostile_texts.hpp"
#include "support/work_dir.hpp"

namespace {

using namespace std::string_literals;
using mde::testing::hostile_texts;

class TextVarTest : public ::testing::Test {
  protected:
    // Declared before interp, so it is built first and destroyed last: the working directory stays
    // in place for the whole life of the interpreter.
    mde::testing::ScopedWorkDir work_dir;
    tk::Interp interp;
};

TEST_F(TextVarTest, HoldsItsInitialText) {
    tk::TextVar var(interp, "準備完了");
    EXPECT_EQ(var.get(), "準備完了");
    EXPECT_EQ(interp.call({"set", var.name()}), "準備完了");
}

TEST_F(TextVarTest, TextsSurviveARoundTripThroughAnEntry) {
    tk::TextVar var(interp);
    interp.call({"ttk::entry", ".e", "-textvariable", var.name()});
    std::vector<std::string> texts = hostile_texts();
    texts.push_back("🎵 emoji");
    texts.push_back("nul \0 inside"s);
    for (const std::string& text : texts) {
        var.set(text);
        EXPECT_EQ(var.get(), text);
        EXPECT_EQ(interp.call({".e", "get"}), text);
    }
    // The directory starts empty, so a file named pwned could only come from text that was
    // evaluated instead of stored.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(TextVarTest, AHalfLeftByTheCursorComesBackInItsThreeByteForm) {
    // U+1F3B5 is the pair D83C DF3C in Tk; index 1 stands between the halves.
    const struct {
        const char* first;
        const char* last;
        std::string left;
        const char* length;  // in Tk's characters
    } cases[] = {
        {"1", "2", "\xED\xA0\xBCSong", "5"},  // Home, Right, Delete
        {"0", "1", "\xED\xBE\xB5Song", "5"},  // Home, Delete
        {"1", "end", "\xED\xA0\xBC", "1"},
    };
    for (const auto& c : cases) {
        tk::TextVar var(interp, "🎵Song");
        std::vector<std::string> seen;
        // Registered before the entry is bound, so the delete's write must be the only notice
        // seen.
        var.on_change([&](const std::string& text) { seen.push_back(text); });
        interp.call({"ttk::entry", ".e", "-textvariable", var.name()});
        interp.call({".e", "delete", c.first, c.last});
        EXPECT_EQ(var.get(), c.left);
        EXPECT_EQ(seen, std::vector<std::string>{c.left});
        EXPECT_EQ(interp.call({".e", "get"}), c.left);
        // Set back, the half is one character of the field again.
        var.set("");
        var.set(c.left);
        EXPECT_EQ(interp.call({".e", "get"}), c.left);
        EXPECT_EQ(interp.call({".e", "index", "end"}), c.length);
        // Tk will not create a second widget at .e, so each pass destroys it before the next one.
        interp.call({"destroy", ".e"});
    }
}

TEST_F(TextVarTest, TellsOfChangesMadeInTheWidget) {
    tk::TextVar var(interp);
    std::vector<std::string> seen;
    var.on_change([&](const std::string& text) { seen.push_back(text); });
    interp.call({"ttk::entry", ".e", "-textvariable", var.name()});
    interp.call({".e", "insert", "end", "曲"});
    interp.call({".e", "insert", "end", "🎵"});
    // One notice per insert, each carrying the whole text rather than the piece inserted.
    EXPECT_EQ(seen, (std::vector<std::string>{"曲", "曲🎵"}));
}

TEST_F(TextVarTest, TellsOfChangesMadeBySet) {
    tk::TextVar var(interp);
    std::vector<std::string> seen;
    var.on_change([&](const std::string& text) { seen.push_back(text); });
    var.set("[exec touch pwned]");
    // Setting the same text twice still gives two notices: an unchanged value is not skipped.
    var.set("[exec touch pwned]");
    EXPECT_EQ(seen, (std::vector<std::string>{"[exec touch pwned]", "[exec touch pwned]"}));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(TextVarTest, KeepsWatchingAfterAnUnset) {
    tk::TextVar var(interp, "x");
    std::vector<std::string> seen;
    var.on_change([&](const std::string& text) { seen.push_back(text); });
    // The unset itself gives no notice; only the later set from Tcl is seen.
    interp.call({"unset", var.name()});
    // An unset variable reads as empty text.
    EXPECT_EQ(var.get(), "");
    interp.call({"set", var.name(), "again"});
    EXPECT_EQ(seen, (std::vector<std::string>{"again"}));
}

TEST_F(TextVarTest, ExceptionInOnChangeReachesTheCaller) {
    tk::TextVar var(interp);
    var.on_change([](const std::string&) { throw std::runtime_error("rejected"); });
    EXPECT_THROW(var.set("a"), std::runtime_error);
    // The exception also reaches a write made by a Tcl script through interp.call.
    EXPECT_THROW(interp.call({"set", var.name(), "b"}), std::runtime_error);
}

TEST_F(TextVarTest, NamesAreUnique) {
    tk::TextVar a(interp);
    tk::TextVar b(interp);
    EXPECT_NE(a.name(), b.name());
}

}  // namespace
