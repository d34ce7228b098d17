// An observable text: a global Tcl variable that widgets show and change
// (-textvariable), with a write trace that tells the program of every change.
#pragma once

#include <tcl.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/tk/interp.hpp"

namespace tk {

class TextVar {
  public:
    // Creates the variable holding initial. The TextVar must not outlive interp.
    explicit TextVar(Interp& interp, std::string_view initial = {});
    ~TextVar();
    TextVar(const TextVar&) = delete;
    TextVar& operator=(const TextVar&) = delete;

    // The variable's global name, for -textvariable.
    const std::string& name() const noexcept { return name_; }

    // The current text; empty when the variable has been unset.
    std::string get() const;
    // Sets the text; the widgets and the on_change function see it at once.
    void set(std::string_view text);
    // fn gets the new text after every write, by a widget or by set().
    void on_change(std::function<void(const std::string&)> fn) { on_change_ = std::move(fn); }

  private:
    static char* on_trace(ClientData data, Tcl_Interp* interp, const char* name1, const char* name2,
                          int flags);
    void trace();

    Interp& interp_;
    std::string name_;
    std::function<void(const std::string&)> on_change_;
    std::string trace_error_;
};

}  // namespace tk
