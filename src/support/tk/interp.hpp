// One Tcl interpreter with Tk loaded: the window toolkit of the editor.
//
// Every call passes one Tcl_Obj per word, so text that comes from outside
// (titles, file names) is only ever data, never script.
#pragma once

#include <tcl.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// A failed Tcl call; what() is Tcl's own message.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Command;
class List;

// One word of a Tcl command: a text, a list, or the name of a command.
class Word {
  public:
    Word(std::string_view text);
    Word(const std::string& text) : Word(std::string_view(text)) {}
    Word(const char* text) : Word(std::string_view(text)) {}
    Word(const List& list);
    Word(const Command& command);
    // Takes a reference to an object the caller made (for words built in bulk).
    explicit Word(Tcl_Obj* obj);
    Word(const Word& other);
    Word& operator=(const Word& other);
    ~Word();

    Tcl_Obj* obj() const noexcept { return obj_; }

  private:
    Tcl_Obj* obj_;
};

// Items that travel to Tcl as one word holding a list (for options such as
// -values or -filetypes), each item one element whatever it holds; an item
// may be a list itself.
class List {
  public:
    List(std::initializer_list<Word> items) : items(items) {}
    explicit List(const std::vector<std::string>& texts) : items(texts.begin(), texts.end()) {}
    explicit List(std::vector<Word> words) : items(std::move(words)) {}

    std::vector<Word> items;
};

// A C++ function run as a Tcl command: gets the command's arguments (without
// its name) and returns the command's result.
using CommandFn = std::function<std::string(const std::vector<std::string>& args)>;

class Interp;

// How Tcl entered C++: through something the user did (a command of a
// control or a menu, a key or mouse binding, a variable written by a field, a
// drop), or through something the program scheduled (an "after" script).
enum class Entry { user_action, scheduled };

// What becomes of an exception that a C++ callback let out towards Tcl. A
// policy that returns has dealt with it: the Tcl command succeeds (with an
// empty result) and the event loop goes on. A policy that throws passes the
// exception on to the C++ call() or event loop that led to the callback.
using FailurePolicy = std::function<void(const std::exception_ptr& error, Entry entry)>;

// The policy that passes every exception on (the one of a new interpreter;
// tests keep it, so a failure fails the test).
void rethrow_failure(const std::exception_ptr& error, Entry entry);

// The exception's text: what() for a std::exception, else a plain phrase.
std::string failure_text(const std::exception_ptr& error);

// A Tcl command that runs a C++ function, deleted from Tcl when its handle
// goes (so the function and what it refers to may go with it). Move-only.
class Command {
  public:
    Command() = default;
    ~Command();
    Command(Command&& other) noexcept;
    Command& operator=(Command&& other) noexcept;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // The command's unique name, for -command, bind or after.
    const std::string& name() const noexcept { return name_; }
    // Whether the command still exists in Tcl.
    bool alive() const noexcept { return slot_ != nullptr; }

  private:
    friend class Interp;
    struct Slot;
    void release() noexcept;

    Slot* slot_ = nullptr;
    std::string name_;
};

// How the desktop knows the program: the name and the class of its root
// window (WM_CLASS on X11), by which a desktop entry's StartupWMClass finds
// the program's windows.
struct AppIdentity {
    std::string name;
    std::string window_class;
};

class Interp {
  public:
    // Creates the interpreter and initialises Tcl and Tk; Tk creates the root
    // window ".", which is not shown before events are processed. Throws
    // Error, for example when there is no display to connect to. Without an
    // identity the root window is Tk's own, name "tk" and class "Tk".
    Interp();
    explicit Interp(const AppIdentity& identity);
    ~Interp();
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    // Runs one command, each element of words being one word; returns the
    // result. Throws Error with Tcl's message, or the exception that a C++
    // command or trace called from within it let out.
    std::string call(std::initializer_list<Word> words);
    std::string call(const std::vector<Word>& words);

    // Registers fn as a new Tcl command taking from min_args to max_args
    // arguments; a call with another number fails with Tcl's usage message
    // built from `usage`. An exception thrown by fn goes to the failure
    // policy, told that Tcl entered by `entry`.
    [[nodiscard]] Command command(CommandFn fn, int min_args, int max_args, std::string usage = "",
                                  Entry entry = Entry::user_action);
    // A command that takes no arguments and returns nothing.
    [[nodiscard]] Command command(std::function<void()> fn, Entry entry = Entry::user_action);
    // A command for a binding: when fn returns true, the event goes no
    // further (the binding's later tags, such as the widget class, do not
    // see it), as a Tcl "break" does.
    [[nodiscard]] Command binding(std::function<bool()> fn);

    // The one policy for exceptions that C++ callbacks let out, however Tcl
    // entered them (commands, bindings, traces, "after" scripts, drops).
    void set_failure_policy(FailurePolicy policy) { failure_policy_ = std::move(policy); }
    // For every callback from Tcl or the platform's event loop: hands the
    // exception being handled to the policy. Returns true when the policy
    // dealt with it; false when it is held, to be rethrown outside Tcl.
    bool handle_failure(Entry entry) noexcept;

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
    Command make_command(CommandFn fn, int min_args, int max_args, std::string usage, Entry entry,
                         bool breaks);
    static int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
    static void command_deleted(ClientData data);
    std::string evaluate(int count, const Word* words);

    Tcl_Interp* interp_ = nullptr;
    FailurePolicy failure_policy_ = rethrow_failure;
    std::exception_ptr held_exception_;
    unsigned long next_name_ = 0;
};

}  // namespace tk
