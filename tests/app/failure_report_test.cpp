// With the editor's failure policy, a handler's exception is logged, shown
// when the user's action led to it, and the editor carries on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_fixture.hpp"
#include "app/failure_report.hpp"

namespace {

using mde::testing::AppTest;
using mde::testing::song;

class FailureReportTest : public AppTest {
  protected:
    void SetUp() override {
        tk.set_failure_policy(mde::report_failures(dialogs));
        start();
        open({song(1, "one"), song(2, "two")});
    }

    // Runs the script a binding of `tag` holds for `event`, the %-field of
    // its word i given as fields[i - 1]: as Tk would, with data that the
    // handler refuses.
    void run_binding(const std::string& tag, const std::string& event,
                     const std::vector<std::string>& fields) {
        std::vector<tk::Word> words;
        for (const std::string& word : tk::split_list(tk.call({"bind", tag, event}))) {
            words.emplace_back(word.starts_with("%") ? fields.at(words.size() - 1) : word);
        }
        tk.call({"eval", tk::List(words)});
    }
};

TEST_F(FailureReportTest, AHandlersExceptionIsLoggedShownAndTheEditorGoesOn) {
    run_binding("MdeFormWheel", "<MouseWheel>", {"not a number"});
    run_binding("all", "<Control-z>", {"z", "no state"});  // the key's name, then its state
    const std::vector<mde::testing::AskedDialog> errors = dialogs.of_kind("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].title, "エラー");
    const std::vector<std::string> log = log_messages();
    EXPECT_EQ(log[log.size() - 2], "[ERROR] " + errors[0].message);
    EXPECT_EQ(log.back(), "[ERROR] " + errors[1].message);

    // A scheduled step's failure is only logged.
    tk::Command fails = tk.command([] { throw std::runtime_error("later"); }, tk::Entry::scheduled);
    tk.call({"after", "0", fails});
    tk.process_events();
    EXPECT_EQ(log_messages().back(), "[ERROR] later");
    EXPECT_EQ(dialogs.of_kind("error").size(), 2u);

    // The window lives on with its songs.
    EXPECT_TRUE(tk.has_main_window());
    app->search_var.set("tw");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(app->form_view().var("title").get(), "two");
}

}  // namespace
