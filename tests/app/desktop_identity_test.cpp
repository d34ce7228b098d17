/*
 * Checks how the app presents itself to the X11 desktop: the main window's class name, the icon
 * PNGs it carries, and the _NET_WM_ICON property the window manager receives. Each test gets a
 * fresh interpreter built from mde::desktop_identity() inside a scoped work directory.
 */
#include "app/desktop_identity.hpp"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <tk.h>

#include <climits>
#include <string>
#include <vector>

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
        // The PNG bytes go in as a Tcl byte array, so -data receives binary data and not text.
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
    // The list of image names is unchanged, so set_window_icon deletes every photo it created.
    EXPECT_EQ(tk.call({"image", "names"}), before);
}

// The sizes in the window's _NET_WM_ICON property, which holds for each icon
// its width, its height and then its pixels.
std::vector<long> icon_sizes_on_the_window(tk::Interp& tk) {
    Display* display = Tk_Display(Tk_MainWindow(tk.raw()));
    // Tk puts the root window into a wrapper, which is what the window manager manages.
    const Window inner = std::stoul(tk.call({"winfo", "id", "."}), nullptr, 16);
    Window root = None;
    Window frame = None;
    Window* children = nullptr;
    unsigned int child_count = 0;
    // Tk's window for "." sits inside a wrapper, and XQueryTree's parent output gives that
    // wrapper; the property is read from it.
    XQueryTree(display, inner, &root, &frame, &children, &child_count);
    if (children != nullptr) {
        XFree(children);
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, frame, XInternAtom(display, "_NET_WM_ICON", False), 0, LONG_MAX,
                       False, XA_CARDINAL, &type, &format, &count, &left, &data);
    std::vector<long> sizes;
    const auto* values = reinterpret_cast<const long*>(data);
    // Each icon is width, height, then width*height pixels, so the next header is at i + 2 + w*h.
    // For example, a 16-pixel icon at 0 puts the next icon at 258.
    for (unsigned long i = 0; i + 1 < count;
         i += 2 + static_cast<unsigned long>(values[i] * values[i + 1])) {
        EXPECT_EQ(values[i], values[i + 1]);
        sizes.push_back(values[i]);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return sizes;
}

TEST_F(DesktopIdentityTest, TheWindowManagerIsGivenEverySize) {
    mde::set_window_icon(tk);
    // The update lets Tk set the property on the X window before it is read.
    tk.call({"update"});
    std::vector<long> expected;
    for (const mde::IconImage& image : mde::window_icon_images()) {
        expected.push_back(image.size);
    }
    EXPECT_EQ(icon_sizes_on_the_window(tk), expected);
}

}  // namespace
