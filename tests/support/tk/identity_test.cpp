#include <gtest/gtest.h>

#include <string>

#include "support/tk/interp.hpp"
#include "support/work_dir.hpp"

namespace {

struct IdentityCase {
    tk::AppIdentity identity;
    std::string name;
    std::string window_class;
};

TEST(InterpIdentity, NamesTheRootWindowAndKeepsTheClassAsGiven) {
    const IdentityCase cases[] = {
        {{}, "tk", "Tk"},
        {{"music-data-editor", "MusicDataEditor"}, "music-data-editor", "MusicDataEditor"},
        // A path as argv0 names the window after its last part.
        {{"/opt/bin/editor", ""}, "editor", "Editor"},
    };
    for (const IdentityCase& c : cases) {
        mde::testing::ScopedWorkDir work_dir;
        tk::Interp interp(c.identity);
        // Tk adds " #2" and so on where another program on the display has the name.
        const std::string name = interp.call({"winfo", "name", "."});
        EXPECT_TRUE(name == c.name || name.starts_with(c.name + " #")) << name;
        EXPECT_EQ(interp.call({"winfo", "class", "."}), c.window_class) << c.identity.name;
        // The class reaches the option database, as it does for a class given to Tk itself.
        interp.call({"option", "add", c.window_class + ".Label.text", "from the class"});
        interp.call({"label", ".l"});
        EXPECT_EQ(interp.call({".l", "cget", "-text"}), "from the class") << c.identity.name;
    }
}

}  // namespace
