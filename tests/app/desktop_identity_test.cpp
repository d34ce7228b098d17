#include "app/desktop_identity.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/tk/interp.hpp"
#include "support/work_dir.hpp"

namespace {

class DesktopIdentityTest : public ::testing::Test {
  protected:
    mde::testing::ScopedWorkDir work_dir;
    tk::Interp tk{mde::desktop_identity()};
};

TEST_F(DesktopIdentityTest, TheWindowsClassIsTheOneTheDesktopEntryNames) {
    EXPECT_EQ(tk.call({"winfo", "class", "."}), "MusicDataEditor");
}

TEST_F(DesktopIdentityTest, EveryBuiltInIconSizeIsASquarePngOfThatSize) {
    ASSERT_FALSE(mde::window_icon_images().empty());
    int previous = 0;
    for (const mde::IconImage& image : mde::window_icon_images()) {
        EXPECT_GT(image.size, previous) << "smallest first";
        previous = image.size;
        const tk::Word data(Tcl_NewByteArrayObj(image.png, static_cast<int>(image.length)));
        const std::string photo =
            tk.call({"image", "create", "photo", "-format", "png", "-data", data});
        EXPECT_EQ(tk.call({"image", "width", photo}), std::to_string(image.size));
        EXPECT_EQ(tk.call({"image", "height", photo}), std::to_string(image.size));
        tk.call({"image", "delete", photo});
    }
}

TEST_F(DesktopIdentityTest, SettingTheIconLeavesNoImageBehind) {
    const std::string before = tk.call({"image", "names"});
    mde::set_window_icon(tk);
    EXPECT_EQ(tk.call({"image", "names"}), before);
    // A window opened later gets the icon too, which it only can when one was set.
    tk.call({"toplevel", ".other"});
    tk.call({"update"});
}

}  // namespace
