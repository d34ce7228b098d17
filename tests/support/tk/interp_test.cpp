/*
 * Tests tk::Interp, which passes each element of a call as exactly one Tcl word, returns the
 * result as a std::string and throws tk::Error with Tcl's message when Tcl fails. C++ callables
 * become Tcl commands through command(), and the Tcl command lives as long as its tk::Command
 * handle. Exceptions from these callables reach the C++ caller, even through a Tcl catch or the
 * event loop. Hostile texts and a check for the file "pwned" show that no data is ever run as
 * script.
 */
#include "support/tk/interp.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/tk/hostile_texts.hpp"
#include "support/tk/text.hpp"
#include "support/work_dir.hpp"

namespace {

using namespace std::string_literals;
using mde::testing::hostile_texts;

class InterpTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the scratch directory exists before the
    // interpreter starts and is removed only after the interpreter is gone.
    mde::testing::ScopedWorkDir work_dir;
    tk::Interp interp;
};

TEST_F(InterpTest, CallReturnsTheResult) {
    EXPECT_EQ(interp.call({"string", "toupper", "abc"}), "ABC");
    EXPECT_EQ(interp.call({"string", "length", "曲🎵"}), "3");  // the emoji is a surrogate pair
}

// If any hostile text were evaluated, its exec would create "pwned" in this test's own directory,
// and the check at the end would fail.
TEST_F(InterpTest, EveryWordStaysData) {
    for (const std::string& text : hostile_texts()) {
        EXPECT_EQ(interp.call({"set", "x", text}), text);
        EXPECT_EQ(interp.call({"ttk::label", ".l", "-text", text}), ".l");
        EXPECT_EQ(interp.call({"winfo", "class", ".l"}), "TLabel");
        EXPECT_EQ(interp.call({".l", "cget", "-text"}), text);
        interp.call({"destroy", ".l"});
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(InterpTest, NulAndEmojiSurviveTcl) {
    // The s suffix keeps the embedded NUL; a plain literal would make the string just "a".
    const std::string text = "a\0b🎵"s;
    EXPECT_EQ(interp.call({"set", "x", text}), text);
    EXPECT_EQ(interp.call({"string", "range", text, "0", "end"}), text);
}

TEST_F(InterpTest, FailedCallThrowsTclsMessage) {
    try {
        interp.call({"no_such_command", "arg"});
        FAIL() << "no exception";
    } catch (const tk::Error& e) {
        EXPECT_EQ(std::string(e.what()), "invalid command name \"no_such_command\"");
    }
    EXPECT_THROW(interp.call({"error", "曲 failed"}), tk::Error);
    // An empty word list is rejected as an error rather than treated as doing nothing.
    EXPECT_THROW(interp.call({}), tk::Error);
}

TEST_F(InterpTest, CommandGetsItsArgumentsUnchanged) {
    std::vector<std::string> seen;
    tk::Command name = interp.command(
        [&](const std::vector<std::string>& args) {
            seen = args;
            return "result " + std::to_string(args.size());
        },
        0, 2);
    for (const std::string& text : hostile_texts()) {
        EXPECT_EQ(interp.call({name, text, "a\0b"s}), "result 2");
        EXPECT_EQ(seen, (std::vector<std::string>{text, "a\0b"s}));
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(InterpTest, CommandResultComesBackUnchanged) {
    for (const std::string& text : hostile_texts()) {
        tk::Command name =
            interp.command([&](const std::vector<std::string>&) { return text; }, 0, 0);
        EXPECT_EQ(interp.call({name}), text);
    }
}

TEST_F(InterpTest, CommandNamesAreUnique) {
    tk::Command a = interp.command([] {});
    tk::Command b = interp.command([] {});
    EXPECT_NE(a.name(), b.name());
}

TEST_F(InterpTest, ListTravelsAsOneWordWhateverItsItemsHold) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"JSON", "*.json"},
        {"a b", "{", "}", "\"", "$x", "\\", "[exec touch pwned]", ""},
        {"nul \0 inside"s, "🎵"},
    };
    for (const std::vector<std::string>& items : cases) {
        // The list arrives as one word, so llength counts its items: 0 for the empty case, and an
        // empty item still counts as one.
        EXPECT_EQ(interp.call({"llength", tk::List(items)}), std::to_string(items.size()));
        EXPECT_EQ(tk::split_list(interp.call({"set", "x", tk::List(items)})), items);
    }
    // Nested lists become braced sublists, so each inner pair stays a single element.
    EXPECT_EQ(
        interp.call({"set", "x", tk::List{tk::List{"JSON", "*.json"}, tk::List{"すべて", "*.*"}}}),
        "{JSON *.json} {すべて *.*}");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(InterpTest, DroppedHandleDeletesItsCommand) {
    std::string name;
    {
        tk::Command command = interp.command([] {});
        name = command.name();
        tk::Command moved = std::move(command);
        // Moving the handle leaves the source dead, but the command stays registered under the new
        // handle until the end of the block destroys it.
        EXPECT_FALSE(command.alive());
        EXPECT_EQ(interp.call({"info", "commands", name}), name);
    }
    EXPECT_EQ(interp.call({"info", "commands", name}), "");
}

TEST_F(InterpTest, CommandDeletedByTclLetsGoOfItsHandle) {
    tk::Command command = interp.command([] {});
    // Renaming a command to the empty string deletes it on the Tcl side, and the handle must
    // notice that.
    interp.call({"rename", command, ""});
    EXPECT_FALSE(command.alive());
}

TEST_F(InterpTest, CommandMayDropItsOwnHandleWhileItRuns) {
    auto command = std::make_unique<tk::Command>();
    int runs = 0;
    *command = interp.command([&] {
        command.reset();
        ++runs;
    });
    // The name is read before the call because the callback destroys the handle it belongs to.
    const std::string name = command->name();
    interp.call({name});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(interp.call({"info", "commands", name}), "");
}

TEST_F(InterpTest, CommandCalledWithTheWrongNumberOfWordsSaysSo) {
    int runs = 0;
    tk::Command none = interp.command([&] { ++runs; });
    try {
        interp.call({none, "extra"});
        FAIL() << "no error";
    } catch (const tk::Error& e) {
        // With no arguments allowed, the usage message is only the command's own name.
        EXPECT_EQ(std::string(e.what()), "wrong # args: should be \"" + none.name() + "\"");
    }
    tk::Command two = interp.command(
        [&](const std::vector<std::string>&) {
            ++runs;
            return std::string();
        },
        1, 2, "path ?index?");
    EXPECT_THROW(interp.call({two}), tk::Error);
    EXPECT_THROW(interp.call({two, "a", "b", "c"}), tk::Error);
    try {
        interp.call({two});
    } catch (const tk::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "wrong # args: should be \"" + two.name() + " path ?index?\"");
    }
    // Neither wrong call reached the callable, because the word count is checked before it runs.
    EXPECT_EQ(runs, 0);
    interp.call({two, "a"});
    EXPECT_EQ(runs, 1);
}

TEST_F(InterpTest, ButtonRunsItsCommand) {
    int runs = 0;
    tk::Command name = interp.command([&] { ++runs; });
    interp.call({"ttk::button", ".b", "-command", name});
    interp.call({".b", "invoke"});
    EXPECT_EQ(runs, 1);
}

TEST_F(InterpTest, ExceptionInCommandReachesTheCaller) {
    tk::Command name = interp.command([]() -> void { throw std::invalid_argument("bad 曲"); });
    try {
        interp.call({name});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "bad 曲");
    }
    // Not even a Tcl "catch" on the way keeps it from the caller.
    EXPECT_THROW(interp.call({"catch", name}), std::invalid_argument);
    // The interpreter stays usable after an exception has passed through it.
    EXPECT_EQ(interp.call({"set", "x", "ok"}), "ok");
}

TEST_F(InterpTest, ExceptionInEventCallbackLeavesTheEventLoop) {
    tk::Command name = interp.command([]() -> void { throw std::runtime_error("in event"); });
    interp.call({"after", "0", name});
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i) {
                // The "after 0" callback fires within these iterations, and its exception leaves
                // through do_one_event, which ends the loop early.
                interp.do_one_event(true);
            }
        },
        std::runtime_error);
}

TEST_F(InterpTest, MainLoopEndsWhenTheRootWindowIsDestroyed) {
    // The words after the delay are joined into one script, "destroy .", which runs once the loop
    // starts.
    interp.call({"after", "0", "destroy", "."});
    EXPECT_TRUE(interp.has_main_window());
    interp.main_loop();
    EXPECT_FALSE(interp.has_main_window());
    // main_loop returns when the root window is gone, and Tcl itself still evaluates calls
    // afterwards.
    EXPECT_EQ(interp.call({"set", "x", "Tcl still runs"}), "Tcl still runs");
}

TEST(InterpLifetime, InterpretersCanBeCreatedAndDeletedRepeatedly) {
    for (int i = 0; i < 3; ++i) {
        tk::Interp interp;
        tk::Command name = interp.command([] {});
        interp.call({"ttk::button", ".b", "-text", "ボタン", "-command", name});
        interp.call({"pack", ".b"});
        interp.process_events();
        EXPECT_EQ(interp.call({".b", "cget", "-text"}), "ボタン");
    }
}

TEST(InterpLifetime, TwoInterpretersLiveSideBySide) {
    tk::Interp first;
    tk::Interp second;
    first.call({"set", "x", "1"});
    second.call({"set", "x", "2"});
    // Each interpreter keeps its own variable x, so setting one does not change the other.
    EXPECT_EQ(first.call({"set", "x"}), "1");
    EXPECT_EQ(second.call({"set", "x"}), "2");
}

}  // namespace
