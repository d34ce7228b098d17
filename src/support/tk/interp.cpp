#include "support/tk/interp.hpp"

#include <tk.h>

#include "support/tk/tcl_library.hpp"
#include "support/tk/text.hpp"

namespace tk {

struct Interp::CommandSlot {
    Interp* owner;
    CommandFn fn;
};

namespace {

// Holds a reference to each word for the duration of one call.
class Words {
  public:
    explicit Words(const std::vector<std::string>& words) {
        objs_.reserve(words.size());
        for (const std::string& word : words) {
            Tcl_Obj* obj = new_text(word);
            Tcl_IncrRefCount(obj);
            objs_.push_back(obj);
        }
    }
    ~Words() {
        for (Tcl_Obj* obj : objs_) {
            Tcl_DecrRefCount(obj);
        }
    }
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;

    int count() const { return static_cast<int>(objs_.size()); }
    Tcl_Obj* const* data() const { return objs_.data(); }

  private:
    std::vector<Tcl_Obj*> objs_;
};

}  // namespace

Interp::Interp() {
    init_tcl_library();
    interp_ = Tcl_CreateInterp();
    if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
        std::string message = text_of(Tcl_GetObjResult(interp_));
        Tcl_DeleteInterp(interp_);
        interp_ = nullptr;
        throw Error(message);
    }
}

Interp::~Interp() {
    if (interp_ != nullptr) {
        // Deleting the interpreter destroys its windows and deletes its
        // commands; the slots stay valid until that is done.
        Tcl_DeleteInterp(interp_);
    }
}

std::string Interp::call(const std::vector<std::string>& words) {
    if (words.empty()) {
        throw Error("empty Tcl command");
    }
    Words objs(words);
    int code = Tcl_EvalObjv(interp_, objs.count(), objs.data(), TCL_EVAL_GLOBAL);
    // A C++ exception always reaches the C++ caller, even when a Tcl "catch"
    // on the way has swallowed the error it caused.
    rethrow_held_exception();
    if (code != TCL_OK) {
        throw Error(text_of(Tcl_GetObjResult(interp_)));
    }
    return text_of(Tcl_GetObjResult(interp_));
}

std::string Interp::unique_name(const char* prefix) {
    return std::string("::mde_") + prefix + std::to_string(++next_name_);
}

std::string Interp::command(CommandFn fn) {
    std::string name = unique_name("cmd");
    commands_.push_back(std::make_unique<CommandSlot>(CommandSlot{this, std::move(fn)}));
    Tcl_CreateObjCommand(interp_, name.c_str(), &Interp::run_command, commands_.back().get(),
                         nullptr);
    return name;
}

std::string Interp::command(std::function<void()> fn) {
    return command([fn = std::move(fn)](const std::vector<std::string>&) {
        fn();
        return std::string();
    });
}

int Interp::run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* slot = static_cast<CommandSlot*>(data);
    try {
        std::vector<std::string> args;
        args.reserve(objc > 0 ? objc - 1 : 0);
        for (int i = 1; i < objc; ++i) {
            args.push_back(text_of(objv[i]));
        }
        std::string result = slot->fn(args);
        Tcl_SetObjResult(interp, new_text(result));
        return TCL_OK;
    } catch (const std::exception& e) {
        slot->owner->hold_exception(std::current_exception());
        Tcl_SetObjResult(interp, new_text(e.what()));
    } catch (...) {
        slot->owner->hold_exception(std::current_exception());
        Tcl_SetObjResult(interp, new_text("unknown C++ exception"));
    }
    return TCL_ERROR;
}

void Interp::hold_exception(std::exception_ptr error) noexcept {
    if (!held_exception_) {
        held_exception_ = std::move(error);
    }
}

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

void Interp::process_events() {
    while (do_one_event(false)) {
    }
}

bool Interp::has_main_window() const {
    return Tk_MainWindow(interp_) != nullptr;
}

void Interp::main_loop() {
    while (Tk_GetNumMainWindows() > 0) {
        do_one_event(true);
    }
}

}  // namespace tk
