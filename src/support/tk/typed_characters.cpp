#include "support/tk/typed_characters.hpp"

#include <exception>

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
        Tcl_Obj* cancel = Tcl_NewStringObj("tk::CancelRepeat", -1);
        Tcl_IncrRefCount(cancel);
        const int code = Tcl_EvalObjv(interp, 1, &cancel, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(cancel);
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
    Tcl_Obj* words[] = {objv[1], objv[3], characters};
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    const int code = Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    return code;
}

}  // namespace

void take_typed_characters_whole(Interp& interp) {
    Tcl_CreateObjCommand(interp.raw(), kCommandName, insert_typed, nullptr, nullptr);
    for (const EntryClass& entry_class : kEntryClasses) {
        interp.call({"bind", entry_class.name, "<Key>",
                     List{kCommandName, entry_class.insert_step,
                          entry_class.cancels_repeat ? "1" : "0", "%W", "%A"}});
    }
}

}  // namespace tk
