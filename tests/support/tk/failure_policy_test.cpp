// Every way Tcl enters C++ hands an escaped exception to the interpreter's
// one failure policy; a policy that returns lets the event loop go on, the
// default one passes the exception on to the C++ caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/tk/interp.hpp"
#include "support/tk/text_var.hpp"

namespace {

struct Failure {
    std::string text;
    tk::Entry entry;
};

class FailurePolicyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        interp.set_failure_policy([this](const std::exception_ptr& error, tk::Entry entry) {
            failures.push_back({tk::failure_text(error), entry});
        });
    }

    tk::Interp interp;
    std::vector<Failure> failures;
};

// A failing command of each kind of entry, then a call to show the loop goes on.
TEST_F(FailurePolicyTest, EveryEntryReachesThePolicyAndTheLoopGoesOn) {
    int ran = 0;
    tk::Command fails = interp.command([] { throw std::runtime_error("from a command"); });
    tk::Command odd = interp.command([] { throw 42; });
    tk::Command later =
        interp.command([] { throw std::runtime_error("from after"); }, tk::Entry::scheduled);
    tk::Command counts = interp.command([&] { ++ran; });
    tk::TextVar text(interp);
    text.on_change([](const std::string& value) {
        if (value == "bad") {
            throw std::logic_error("from a trace");
        }
    });

    interp.call({"ttk::button", ".b", "-command", fails});
    EXPECT_EQ(interp.call({".b", "invoke"}), "");
    interp.call({"bind", ".b", "<<Poke>>", odd});
    interp.call({"event", "generate", ".b", "<<Poke>>"});
    interp.call({"after", "0", later});
    interp.call({"after", "0", counts});
    text.set("bad");
    EXPECT_EQ(text.get(), "bad");
    interp.process_events();
    interp.call({counts});

    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0].text, "from a command");
    EXPECT_EQ(failures[0].entry, tk::Entry::user_action);
    EXPECT_EQ(failures[1].text, "unknown C++ exception");
    EXPECT_EQ(failures[2].text, "from a trace");
    EXPECT_EQ(failures[2].entry, tk::Entry::user_action);
    EXPECT_EQ(failures[3].text, "from after");
    EXPECT_EQ(failures[3].entry, tk::Entry::scheduled);
    EXPECT_EQ(ran, 2);
}

TEST(FailurePolicy, ByDefaultTheExceptionReachesTheCaller) {
    tk::Interp interp;
    tk::Command fails = interp.command([] { throw std::invalid_argument("passed on"); });
    interp.call({"ttk::button", ".b", "-command", fails});
    EXPECT_THROW(interp.call({".b", "invoke"}), std::invalid_argument);
    // Even when a Tcl catch on the way swallowed the error.
    EXPECT_THROW(interp.call({"catch", tk::List{".b", "invoke"}}), std::invalid_argument);
    interp.call({"after", "0", fails});
    EXPECT_THROW(interp.process_events(), std::invalid_argument);
}

}  // namespace
