/*
 * Checks tk's text conversions: to_tcl_form and from_tcl_form must undo each other on every case,
 * from empty text through NUL and characters beyond the BMP, with plain and BMP text passing
 * unchanged. Objects made by new_text must give back every byte through text_of, and split_list
 * must split braced words and throw on an unclosed brace.
 */
#include "support/tk/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct FormCase {
    std::string utf8;
    std::string tcl_form;
};

TEST(TclText, ConvertsNulAndNonBmpCharactersToTclsOwnForm) {
    const FormCase cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"曲名", "曲名"},
        {"a\0b"s,
         "a\xC0\x80"
         "b"},
        {"🎵", "\xED\xA0\xBC\xED\xBE\xB5"},
        {"x🎵\0y"s, "x\xED\xA0\xBC\xED\xBE\xB5\xC0\x80y"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(tk::to_tcl_form(c.utf8), c.tcl_form) << c.utf8;
        EXPECT_EQ(tk::from_tcl_form(c.tcl_form), c.utf8) << c.utf8;
    }
}

TEST(TclText, ObjectRoundTripKeepsEveryByte) {
    const std::string texts[] = {"a\0b"s, "🎵 曲 \\ { $x", "\x7F", std::string(1, '\0')};
    for (const std::string& text : texts) {
        Tcl_Obj* obj = tk::new_text(text);
        // Held across text_of and released after it, so each pass frees its own object.
        Tcl_IncrRefCount(obj);
        EXPECT_EQ(tk::text_of(obj), text);
        Tcl_DecrRefCount(obj);
    }
}

TEST(TclList, SplitsTkdndDropData) {
    EXPECT_EQ(tk::split_list("/a/b.bms {/c d/e.bms}"),
              (std::vector<std::string>{"/a/b.bms", "/c d/e.bms"}));
    EXPECT_THROW(tk::split_list("{unclosed"), std::runtime_error);
}

}  // namespace
