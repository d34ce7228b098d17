// A window with three songs open, and keys typed into it as the user types
// them.
#pragma once

#include <string>

#include "app/app_fixture.hpp"

namespace mde::testing {

class KeysTest : public AppTest {
  protected:
    void SetUp() override {
        start();
        open({song(1000, "one"), song(1001, "two"), song(1002, "three")});
    }

    // Types a key with the focus in `widget`, as the user does.
    void press(const std::string& widget, const std::string& sequence) {
        tk.call({"focus", "-force", widget});
        tk.call({"update"});
        tk.call({"event", "generate", widget, sequence});
        tk.process_events();
    }

    // The control that has the focus, or takes it when the window gets it
    // back: other tests' windows on the same display may hold it meanwhile.
    std::string focus() { return tk.call({"focus", "-lastfor", "."}); }
};

}  // namespace mde::testing
