#include "support/tk/text_var.hpp"

#include "support/tk/text.hpp"

namespace tk {

namespace {
constexpr int kTraceFlags = TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS;
}

TextVar::TextVar(Interp& interp, std::string_view initial)
    : interp_(interp), name_(interp.unique_name("var")) {
    set(initial);
    trace();
}

TextVar::~TextVar() {
    Tcl_UntraceVar2(interp_.raw(), name_.c_str(), nullptr, kTraceFlags, &TextVar::on_trace, this);
    Tcl_UnsetVar2(interp_.raw(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY);
}

void TextVar::trace() {
    Tcl_TraceVar2(interp_.raw(), name_.c_str(), nullptr, kTraceFlags, &TextVar::on_trace, this);
}

std::string TextVar::get() const {
    Tcl_Obj* value = Tcl_GetVar2Ex(interp_.raw(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY);
    return value == nullptr ? std::string() : text_of(value);
}

void TextVar::set(std::string_view text) {
    Tcl_Obj* value = new_text(text);
    Tcl_IncrRefCount(value);
    Tcl_Obj* stored = Tcl_SetVar2Ex(interp_.raw(), name_.c_str(), nullptr, value,
                                    TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    Tcl_DecrRefCount(value);
    if (stored == nullptr) {
        interp_.rethrow_held_exception();
        throw Error(text_of(Tcl_GetObjResult(interp_.raw())));
    }
}

char* TextVar::on_trace(ClientData data, Tcl_Interp*, const char*, const char*, int flags) {
    auto* self = static_cast<TextVar*>(data);
    if (flags & TCL_TRACE_UNSETS) {
        // An unset removes every trace; keep watching the name unless the
        // whole interpreter is going away.
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            self->trace();
        }
        return nullptr;
    }
    if (!self->on_change_) {
        return nullptr;
    }
    try {
        self->on_change_(self->get());
        return nullptr;
    } catch (...) {
        // A write comes from a field the user typed in, or from the program.
        if (self->interp_.handle_failure(Entry::user_action)) {
            return nullptr;
        }
        self->trace_error_ = to_tcl_form(failure_text(std::current_exception()));
    }
    // Tcl reports the returned text as the reason the write failed.
    return self->trace_error_.data();
}

}  // namespace tk
