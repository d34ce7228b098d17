// One Tcl interpreter with Tk loaded: the window toolkit of the editor.
//
// Every call passes one Tcl_Obj per word, so text that comes from outside
// (titles, file names) is only ever data, never script.
#pragma once

#include <tcl.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tk {

// A failed Tcl call; what() is Tcl's own message.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A C++ function run as a Tcl command: gets the command's arguments (without
// its name) and returns the command's result.
using CommandFn = std::function<std::string(const std::vector<std::string>& args)>;

class Interp {
  public:
    // Creates the interpreter and initialises Tcl and Tk; Tk creates the root
    // window ".", which is not shown before events are processed. Throws
    // Error, for example when there is no display to connect to.
    Interp();
    ~Interp();
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    // Runs one command, each element of words being one word; returns the
    // result. Throws Error with Tcl's message, or the exception that a C++
    // command or trace called from within it let out.
    std::string call(const std::vector<std::string>& words);

    // Registers fn as a new Tcl command and returns its unique name, which
    // may be given to widgets as -command or to bind. The command lives as
    // long as this interpreter. An exception thrown by fn fails the Tcl
    // command with what() and is rethrown by the call() or event loop that
    // led to it.
    std::string command(CommandFn fn);
    std::string command(std::function<void()> fn);

    // A fresh name for a global variable or command of this program.
    std::string unique_name(const char* prefix);

    // Handles one event; when wait is true, waits for one first. Returns
    // whether an event was handled.
    bool do_one_event(bool wait);
    // Handles every pending event without waiting, like "update".
    void process_events();
    // Handles events until every main window of Tk is destroyed.
    void main_loop();
    // Whether the root window "." still exists; once it is destroyed, Tk's
    // commands fail while Tcl's own still work.
    bool has_main_window() const;

    Tcl_Interp* raw() const noexcept { return interp_; }

    // For the callbacks of this facade: keeps the first exception that a C++
    // callback let out, so it can be rethrown outside Tcl.
    void hold_exception(std::exception_ptr error) noexcept;
    void rethrow_held_exception();

  private:
    struct CommandSlot;
    static int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

    Tcl_Interp* interp_ = nullptr;
    std::vector<std::unique_ptr<CommandSlot>> commands_;
    std::exception_ptr held_exception_;
    unsigned long next_name_ = 0;
};

}  // namespace tk
