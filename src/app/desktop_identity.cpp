#include "app/desktop_identity.hpp"

#include <vector>

namespace mde {

tk::AppIdentity desktop_identity() {
    return {"music-data-editor", "MusicDataEditor"};
}

void set_window_icon(tk::Interp& tk) {
    std::vector<tk::Word> photos;
    for (const IconImage& image : window_icon_images()) {
        // The PNG's bytes travel as a byte array, which Tk's PNG reader takes as it is.
        const tk::Word data(Tcl_NewByteArrayObj(image.png, static_cast<int>(image.length)));
        photos.emplace_back(tk.call({"image", "create", "photo", "-format", "png", "-data", data}));
    }
    std::vector<tk::Word> words{"wm", "iconphoto", ".", "-default"};
    words.insert(words.end(), photos.begin(), photos.end());
    tk.call(words);
    // The window manager has been given copies of the pixels.
    for (const tk::Word& photo : photos) {
        tk.call({"image", "delete", photo});
    }
}

}  // namespace mde
