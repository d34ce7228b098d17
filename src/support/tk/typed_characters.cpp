#include "support/tk/typed_characters.hpp"

#include <exception>
#include <initializer_list>
#include <string>

#include "support/tk/text.hpp"

namespace tk {

namespace {

constexpr const char* kCommandName = "::mde_insert_typed";

// The classes that insert %A on <Key>, with the step each runs for it.
struct EntryClass {
    const char* name;
    const char* insert_step;
    bool cancels_repeat;  // the classic entry first stops an autoscroll
};
constexpr EntryClass kEntryClasses[] = {
    {"TEntry", "ttk::entry::Insert", false},
    {"TCombobox", "ttk::entry::Insert", false},
    {"TSpinbox", "ttk::entry::Insert", false},
    {"Entry", "tk::EntryInsert", true},
};

// Runs one command of the given words; its result stays in the interpreter.
int run(Tcl_Interp* interp, std::initializer_list<Tcl_Obj*> words) {
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    const int code = Tcl_EvalObjv(interp, static_cast<int>(words.size()),
                                  const_cast<Tcl_Obj**>(words.begin()), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    return code;
}

Tcl_Obj* word(const char* text) {
    return Tcl_NewStringObj(text, -1);
}

// kCommandName insert_step cancels_repeat widget characters
int insert_typed(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "insertStep cancelsRepeat widget characters");
        return TCL_ERROR;
    }
    int cancels_repeat = 0;
    if (Tcl_GetBooleanFromObj(interp, objv[2], &cancels_repeat) != TCL_OK) {
        return TCL_ERROR;
    }
    if (cancels_repeat) {
        const int code = run(interp, {word("tk::CancelRepeat")});
        if (code != TCL_OK) {
            return code;
        }
    }
    // Read as UTF-8 and made again: four-byte characters become pairs.
    Tcl_Obj* characters;
    try {
        characters = new_text(text_of(objv[4]));
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
        return TCL_ERROR;
    }
    return run(interp, {objv[1], objv[3], characters});
}

constexpr const char* kDeleteCommandName = "::mde_delete_whole";

// The classes' deletions by a key, with the step each runs for it (none for
// the classic entry's Delete, whose binding is a script of its own) and the
// step that scrolls the insertion cursor into view.
struct DeletionKey {
    const char* class_name;
    const char* event;
    const char* direction;
    const char* step;
    const char* see_step;
};
constexpr DeletionKey kDeletionKeys[] = {
    {"TEntry", "<BackSpace>", "backward", "ttk::entry::Backspace", "ttk::entry::See"},
    {"TEntry", "<Delete>", "forward", "ttk::entry::Delete", "ttk::entry::See"},
    {"TCombobox", "<BackSpace>", "backward", "ttk::entry::Backspace", "ttk::entry::See"},
    {"TCombobox", "<Delete>", "forward", "ttk::entry::Delete", "ttk::entry::See"},
    {"TSpinbox", "<BackSpace>", "backward", "ttk::entry::Backspace", "ttk::entry::See"},
    {"TSpinbox", "<Delete>", "forward", "ttk::entry::Delete", "ttk::entry::See"},
    {"Entry", "<BackSpace>", "backward", "tk::EntryBackspace", "tk::EntrySeeInsert"},
    {"Entry", "<Delete>", "forward", "", "tk::EntrySeeInsert"},
};

bool is_high_half(Tcl_UniChar c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_half(Tcl_UniChar c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The first of the two characters, counted as Tcl counts them, that a key
// deleting in `direction` from `insert` would split a pair of halves at; -1
// where it would split none.
int pair_at_cursor(Tcl_Obj* text, int insert, bool backward) {
    int length = 0;
    const Tcl_UniChar* units = Tcl_GetUnicodeFromObj(text, &length);
    const int first = backward ? insert - 2 : insert;
    if (first < 0 || first + 1 >= length) {
        return -1;
    }
    return is_high_half(units[first]) && is_low_half(units[first + 1]) ? first : -1;
}

// kDeleteCommandName direction step see_step widget: the character beside
// the cursor goes whole, both halves of a pair at once; anything else is
// left to the class's own step.
int delete_whole(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "direction step seeStep widget");
        return TCL_ERROR;
    }
    const bool backward = std::string(Tcl_GetString(objv[1])) == "backward";
    Tcl_Obj* widget = objv[4];
    int code = run(interp, {widget, word("selection"), word("present")});
    int selected = 0;
    if (code != TCL_OK ||
        Tcl_GetBooleanFromObj(interp, Tcl_GetObjResult(interp), &selected) != TCL_OK) {
        return TCL_ERROR;
    }
    int pair = -1;
    if (!selected) {
        int insert = 0;
        if (run(interp, {widget, word("index"), word("insert")}) != TCL_OK ||
            Tcl_GetIntFromObj(interp, Tcl_GetObjResult(interp), &insert) != TCL_OK ||
            run(interp, {widget, word("get")}) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_Obj* text = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(text);
        pair = pair_at_cursor(text, insert, backward);
        Tcl_DecrRefCount(text);
    }
    if (pair >= 0) {
        code = run(interp, {widget, word("delete"), Tcl_NewIntObj(pair), Tcl_NewIntObj(pair + 2)});
        return code == TCL_OK ? run(interp, {objv[3], widget}) : code;
    }
    if (Tcl_GetCharLength(objv[2]) > 0) {
        return run(interp, {objv[2], widget});
    }
    // The classic entry's Delete, as its class binding does it.
    return selected ? run(interp, {widget, word("delete"), word("sel.first"), word("sel.last")})
                    : run(interp, {widget, word("delete"), word("insert")});
}

constexpr const char* kRelIndexName = "::ttk::entry::RelIndex";
constexpr const char* kRelIndexByUnitName = "::ttk::entry::RelIndexByUnit";
constexpr const char* kSnapName = "::mde_snap_whole";

// Whether index `at` of the widget's text falls between the two halves of a
// pair; the text is asked for only then.
bool inside_pair(Tcl_Interp* interp, Tcl_Obj* widget, int at, int& code) {
    code = run(interp, {widget, word("get")});
    if (code != TCL_OK) {
        return false;
    }
    Tcl_Obj* text = Tcl_GetObjResult(interp);
    int length = 0;
    const Tcl_UniChar* units = Tcl_GetUnicodeFromObj(text, &length);
    return at > 0 && at < length && is_high_half(units[at - 1]) && is_low_half(units[at]);
}

// ::ttk::entry::RelIndex w where ?index?: the class's own answer, stepped
// once more in the same direction where it falls inside a pair, so that the
// arrows (and the word steps) pass a character beyond U+FFFF whole.
int rel_index_whole(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3 || objc > 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "w where ?index?");
        return TCL_ERROR;
    }
    Tcl_Obj* words[4] = {word(kRelIndexByUnitName), objv[1], objv[2],
                         objc == 4 ? objv[3] : nullptr};
    int code = objc == 4 ? run(interp, {words[0], words[1], words[2], words[3]})
                         : run(interp, {words[0], words[1], words[2]});
    int index = 0;
    if (code != TCL_OK || Tcl_GetIntFromObj(interp, Tcl_GetObjResult(interp), &index) != TCL_OK) {
        return code == TCL_OK ? TCL_ERROR : code;
    }
    const bool backward = std::string(Tcl_GetString(objv[2])).starts_with("prev");
    if (inside_pair(interp, objv[1], index, code)) {
        index += backward ? -1 : 1;
    }
    if (code != TCL_OK) {
        return code;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(index));
    return TCL_OK;
}

// kSnapName widget: after a click or a drag, the cursor and the ends of the
// selection move out of any pair, the selection growing to hold it whole.
int snap_whole(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "widget");
        return TCL_ERROR;
    }
    Tcl_Obj* widget = objv[1];
    const auto index_of = [&](const char* name, int& index) {
        return run(interp, {widget, word("index"), word(name)}) == TCL_OK &&
               Tcl_GetIntFromObj(interp, Tcl_GetObjResult(interp), &index) == TCL_OK;
    };
    int code = TCL_OK;
    int insert = 0;
    if (!index_of("insert", insert)) {
        return TCL_ERROR;
    }
    if (inside_pair(interp, widget, insert, code)) {
        code = run(interp, {widget, word("icursor"), Tcl_NewIntObj(insert + 1)});
    }
    if (code != TCL_OK) {
        return code;
    }
    int selected = 0;
    if (run(interp, {widget, word("selection"), word("present")}) != TCL_OK ||
        Tcl_GetBooleanFromObj(interp, Tcl_GetObjResult(interp), &selected) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!selected) {
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    int first = 0;
    int last = 0;
    if (!index_of("sel.first", first) || !index_of("sel.last", last)) {
        return TCL_ERROR;
    }
    const bool first_inside = inside_pair(interp, widget, first, code);
    const bool last_inside = code == TCL_OK && inside_pair(interp, widget, last, code);
    if (code == TCL_OK && (first_inside || last_inside)) {
        code = run(interp, {widget, word("selection"), word("range"),
                            Tcl_NewIntObj(first - (first_inside ? 1 : 0)),
                            Tcl_NewIntObj(last + (last_inside ? 1 : 0))});
    }
    if (code == TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}

// The pointer's ways of placing the cursor in the themed entries.
constexpr const char* kPointerEvents[] = {"<Button-1>",        "<Shift-Button-1>",
                                          "<B1-Motion>",       "<ButtonRelease-1>",
                                          "<Double-Button-1>", "<Triple-Button-1>"};

}  // namespace

void take_typed_characters_whole(Interp& interp) {
    Tcl_CreateObjCommand(interp.raw(), kCommandName, insert_typed, nullptr, nullptr);
    for (const EntryClass& entry_class : kEntryClasses) {
        interp.call({"bind", entry_class.name, "<Key>",
                     List{kCommandName, entry_class.insert_step,
                          entry_class.cancels_repeat ? "1" : "0", "%W", "%A"}});
    }
    Tcl_CreateObjCommand(interp.raw(), kDeleteCommandName, delete_whole, nullptr, nullptr);
    for (const DeletionKey& key : kDeletionKeys) {
        interp.call({"bind", key.class_name, key.event,
                     List{kDeleteCommandName, key.direction, key.step, key.see_step, "%W"}});
    }
    // The themed entries step by the class's RelIndex: it is wrapped, once.
    if (interp.call({"info", "commands", kRelIndexName}) != "" &&
        interp.call({"info", "commands", kRelIndexByUnitName}) == "") {
        interp.call({"rename", kRelIndexName, kRelIndexByUnitName});
        Tcl_CreateObjCommand(interp.raw(), kRelIndexName, rel_index_whole, nullptr, nullptr);
    }
    Tcl_CreateObjCommand(interp.raw(), kSnapName, snap_whole, nullptr, nullptr);
    for (const char* class_name : {"TEntry", "TCombobox", "TSpinbox"}) {
        for (const char* event : kPointerEvents) {
            // Behind the class's own script, which places the cursor first;
            // a fixed script, with nothing from outside in it.
            interp.call({"bind", class_name, event, std::string("+") + kSnapName + " %W"});
        }
    }
}

}  // namespace tk
