/*
 * Wraps a Tcl/Tk interpreter for C++. Word holds one reference to a Tcl_Obj. Command owns a Tcl
 * command whose Slot carries the C++ callback, and Interp creates the interpreter, registers
 * commands, evaluates words and runs the event loop. Tcl enters C++ through run_command, where a
 * callback's exception goes to the failure policy; one the policy throws back is held on the
 * Interp and rethrown by evaluate or do_one_event once control is back in C++. A command deleted
 * from either side passes through command_deleted, which detaches its handle and frees the slot
 * after its last run.
 */
#include "support/tk/interp.hpp"

#include <tk.h>

#include <utility>

#include "support/tk/tcl_library.hpp"
#include "support/tk/text.hpp"

namespace tk {

// Tcl's client data for one command. handle points back at the Command so Tcl can detach it, and
// min_args and max_args bound the words after the command name.
struct Command::Slot {
    Interp* owner;
    Tcl_Command token;
    Command* handle;  // nullptr once the handle has let go
    CommandFn fn;
    int min_args;
    int max_args;
    std::string usage;
    Entry entry;
    bool breaks;  // a result of "1" stops the event's binding tags
};

// A failure policy that lets every failure escape: handle_failure holds the rethrown exception,
// and evaluate or do_one_event throws it later.
void rethrow_failure(const std::exception_ptr& error, Entry) {
    std::rethrow_exception(error);
}

// Gives the text Tcl reports for an unhandled failure; an exception not derived from
// std::exception gets a fixed message.
std::string failure_text(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown C++ exception";
    }
}

// The Word takes its own reference, which its destructor gives back.
Word::Word(std::string_view text) : obj_(new_text(text)) {
    Tcl_IncrRefCount(obj_);
}

// The library is made ready before any Tcl object is made; the list takes its own reference to
// each item, so the Words in `list` may go afterwards.
Word::Word(const List& list) {
    init_tcl_library();
    obj_ = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(obj_);
    for (const Word& item : list.items) {
        Tcl_ListObjAppendElement(nullptr, obj_, item.obj());
    }
}

Word::Word(const Command& command) : Word(std::string_view(command.name())) {}

// Adopts an existing object, such as an interpreter result, by adding a reference, so it outlives
// later changes to that result.
Word::Word(Tcl_Obj* obj) : obj_(obj) {
    Tcl_IncrRefCount(obj_);
}

Word::Word(const Word& other) : obj_(other.obj_) {
    Tcl_IncrRefCount(obj_);
}

// Taking the new reference before dropping the old keeps the object alive when both Words share
// one Tcl_Obj.
Word& Word::operator=(const Word& other) {
    if (this == &other) {
        return *this;
    }
    Tcl_IncrRefCount(other.obj_);
    Tcl_DecrRefCount(obj_);
    obj_ = other.obj_;
    return *this;
}

Word::~Word() {
    Tcl_DecrRefCount(obj_);
}

// Only a handle still attached deletes its command.
Command::~Command() {
    if (slot_ != nullptr) {
        // Tcl calls command_deleted, which lets go of this handle.
        Tcl_DeleteCommandFromToken(slot_->owner->raw(), slot_->token);
    }
}

// Repointing slot->handle makes command_deleted release this object, not the moved-from one.
Command::Command(Command&& other) noexcept
    : slot_(std::exchange(other.slot_, nullptr)), name_(std::move(other.name_)) {
    if (slot_ != nullptr) {
        slot_->handle = this;
    }
}

// `old` takes over this handle's command and deletes it when the block ends.
Command& Command::operator=(Command&& other) noexcept {
    if (this != &other) {
        Command old(std::move(*this));
        slot_ = std::exchange(other.slot_, nullptr);
        name_ = std::move(other.name_);
        if (slot_ != nullptr) {
            slot_->handle = this;
        }
    }
    return *this;
}

void Command::release() noexcept {
    slot_ = nullptr;
}

Interp::Interp() : Interp(AppIdentity{}) {}

// The error text is copied before the interpreter that owns it is deleted.
Interp::Interp(const AppIdentity& identity) {
    init_tcl_library();
    interp_ = Tcl_CreateInterp();
    // Tk names the root window after argv0 and makes its class by title-casing
    // that name ("Music-data-editor"); a class in mixed case is set afterwards,
    // and the window manager learns it when the window is first mapped.
    if (!identity.name.empty()) {
        Tcl_SetVar2Ex(interp_, "argv0", nullptr, new_text(identity.name), TCL_GLOBAL_ONLY);
    }
    if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
        std::string message = text_of(Tcl_GetObjResult(interp_));
        Tcl_DeleteInterp(interp_);
        interp_ = nullptr;
        throw Error(message);
    }
    if (!identity.window_class.empty()) {
        Tk_SetClass(Tk_MainWindow(interp_), identity.window_class.c_str());
    }
}

Interp::~Interp() {
    if (interp_ != nullptr) {
        // Deleting the interpreter destroys its windows and deletes its
        // commands, which lets go of every handle still held.
        Tcl_DeleteInterp(interp_);
    }
}

std::string Interp::call(std::initializer_list<Word> words) {
    return evaluate(static_cast<int>(words.size()), words.begin());
}

std::string Interp::call(const std::vector<Word>& words) {
    return evaluate(static_cast<int>(words.size()), words.data());
}

// The pointers are borrowed from the Words and are not counted.
std::string Interp::evaluate(int count, const Word* words) {
    if (count == 0) {
        throw Error("empty Tcl command");
    }
    std::vector<Tcl_Obj*> objs;
    objs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        objs.push_back(words[i].obj());
    }
    // Each Word holds its own reference for the length of the call.
    const int code = Tcl_EvalObjv(interp_, count, objs.data(), TCL_EVAL_GLOBAL);
    // A C++ exception always reaches the C++ caller, even when a Tcl "catch"
    // on the way has swallowed the error it caused.
    rethrow_held_exception();
    if (code != TCL_OK) {
        throw Error(text_of(Tcl_GetObjResult(interp_)));
    }
    return text_of(Tcl_GetObjResult(interp_));
}

// Names live in the global namespace so they resolve from anywhere; with next_name_ at 4,
// unique_name("cmd") gives "::mde_cmd5".
std::string Interp::unique_name(const char* prefix) {
    return std::string("::mde_") + prefix + std::to_string(++next_name_);
}

Command Interp::command(CommandFn fn, int min_args, int max_args, std::string usage, Entry entry) {
    return make_command(std::move(fn), min_args, max_args, std::move(usage), entry, false);
}

// The callback returns true to stop the event's remaining binding tags; run_command turns its "1"
// into TCL_BREAK.
Command Interp::binding(std::function<bool()> fn) {
    return make_command(
        [fn = std::move(fn)](const std::vector<std::string>&) {
            return std::string(fn() ? "1" : "0");
        },
        0, 0, "", Entry::user_action, true);
}

// The slot first points at the local handle; if the return moves it, the move constructor repoints
// slot->handle, since slot_ is already set.
Command Interp::make_command(CommandFn fn, int min_args, int max_args, std::string usage,
                             Entry entry, bool breaks) {
    Command handle;
    handle.name_ = unique_name("cmd");
    auto* slot = new Command::Slot{this,     nullptr,          &handle, std::move(fn), min_args,
                                   max_args, std::move(usage), entry,   breaks};
    slot->token = Tcl_CreateObjCommand(interp_, handle.name_.c_str(), &Interp::run_command, slot,
                                       &Interp::command_deleted);
    handle.slot_ = slot;
    return handle;
}

Command Interp::command(std::function<void()> fn, Entry entry) {
    return command(
        [fn = std::move(fn)](const std::vector<std::string>&) {
            fn();
            return std::string();
        },
        0, 0, "", entry);
}

void Interp::command_deleted(ClientData data) {
    auto* slot = static_cast<Command::Slot*>(data);
    if (slot->handle != nullptr) {
        slot->handle->release();
        slot->handle = nullptr;
    }
    // A command may be deleted while it runs (its own callback drops the
    // handle): the slot goes once the last run has returned.
    Tcl_EventuallyFree(slot, [](char* p) { delete reinterpret_cast<Command::Slot*>(p); });
}

// `given` leaves out the command name: with min_args 1 and max_args 2, "cmd a b c" gives 3 and is
// refused with Tcl's usage message.
int Interp::run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* slot = static_cast<Command::Slot*>(data);
    const int given = objc - 1;
    if (given < slot->min_args || given > slot->max_args) {
        Tcl_WrongNumArgs(interp, 1, objv, slot->usage.empty() ? nullptr : slot->usage.c_str());
        return TCL_ERROR;
    }
    // Preserve keeps the slot alive while fn runs, even if fn deletes its own command.
    Tcl_Preserve(slot);
    int code = TCL_ERROR;
    try {
        std::vector<std::string> args;
        args.reserve(static_cast<std::size_t>(given));
        for (int i = 1; i < objc; ++i) {
            args.push_back(text_of(objv[i]));
        }
        std::string result = slot->fn(args);
        // The result is cleared so that "0" or "1" does not reach the binding's caller as text.
        if (slot->breaks) {
            code = result == "1" ? TCL_BREAK : TCL_OK;
            Tcl_ResetResult(interp);
        } else {
            Tcl_SetObjResult(interp, new_text(result));
            code = TCL_OK;
        }
    } catch (...) {
        // A failure the policy handled ends the command as a success with an empty result;
        // otherwise Tcl sees an error with the exception's text while the exception itself waits
        // to be rethrown.
        if (slot->owner->handle_failure(slot->entry)) {
            Tcl_ResetResult(interp);
            code = TCL_OK;
        } else {
            Tcl_SetObjResult(interp, new_text(failure_text(std::current_exception())));
        }
    }
    Tcl_Release(slot);
    return code;
}

// Called only inside a catch block, where current_exception is the failure being handled; true
// means the policy returned normally.
bool Interp::handle_failure(Entry entry) noexcept {
    const std::exception_ptr error = std::current_exception();
    try {
        failure_policy_(error, entry);
        return true;
    } catch (...) {
        hold_exception(std::current_exception());
        return false;
    }
}

// Only the first exception is kept; later ones are dropped until it is rethrown.
void Interp::hold_exception(std::exception_ptr error) noexcept {
    if (!held_exception_) {
        held_exception_ = std::move(error);
    }
}

// Cleared before rethrowing so the next call does not throw it again.
void Interp::rethrow_held_exception() {
    if (held_exception_) {
        std::exception_ptr error = std::move(held_exception_);
        held_exception_ = nullptr;
        std::rethrow_exception(error);
    }
}

bool Interp::do_one_event(bool wait) {
    bool handled = Tcl_DoOneEvent(wait ? TCL_ALL_EVENTS : (TCL_ALL_EVENTS | TCL_DONT_WAIT)) != 0;
    rethrow_held_exception();
    return handled;
}

// Handles pending events without waiting until none is left.
void Interp::process_events() {
    while (do_one_event(false)) {
    }
}

bool Interp::has_main_window() const {
    return Tk_MainWindow(interp_) != nullptr;
}

// Runs while any Tk main window exists; a held exception leaves the loop by propagating out of
// do_one_event.
void Interp::main_loop() {
    while (Tk_GetNumMainWindows() > 0) {
        do_one_event(true);
    }
}

}  // namespace tk
