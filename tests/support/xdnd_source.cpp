/*
 * Plays the source side of an XDND drag for tests: it offers file paths as a text/uri-list and
 * drops them at a root point on the deepest drop-aware window there. Drag opens its own display
 * connection, takes XdndSelection through an unmapped window and records a server time. The first
 * call to step sends enter and position; every call then drains events, answering selection
 * requests and the target's XdndStatus and XdndFinished, until the state is finished or failed.
 * XdndSource forwards to Drag and reads its result.
 */
#include "support/xdnd_source.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace mde::testing {

namespace {

// Placed in the top byte of XdndEnter's flag word.
constexpr long XDND_VERSION = 5;
constexpr const char* URI_LIST = "text/uri-list";

// A file URI for an absolute path: every byte outside the unreserved set and
// the path's slashes is percent-encoded, so blanks and UTF-8 survive.
std::string file_uri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating NUL.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

}  // namespace

struct XdndSource::Drag {
    // begin moves start to awaiting_status; an accepting XdndStatus moves it to awaiting_finished,
    // XdndFinished to finished, and fail can end any state in failed.
    enum class State { start, awaiting_status, awaiting_finished, finished, failed };

    Drag(const std::vector<std::string>& paths, int root_x, int root_y, Window within);
    ~Drag();

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }
    Time server_time();
    bool is_aware(Window candidate) const;
    Window topmost_at_point() const;
    Window find_target() const;
    bool holds(Window outer, Window inner) const;
    void send(Atom message, long l1, long l2, long l3, long l4);
    void begin();
    bool step();
    void handle(const XEvent& event);
    void answer_request(const XSelectionRequestEvent& request);
    void fail(std::string why);
    std::string action_name(Atom action) const;

    // Each path as a file URI ended by CR LF, the separator text/uri-list uses.
    std::string uri_list;
    int root_x;
    int root_y;
    Window within;
    Display* display = nullptr;
    Window source = None;
    Window target = None;
    // The server time at which the selection was taken; the position and the drop messages carry
    // it too.
    Time drop_time = CurrentTime;
    State state = State::start;
    std::string action;
    std::string failure;
    // Set only when begin finds that the topmost window at the point does not contain within.
    bool covered = false;
};

XdndSource::Drag::Drag(const std::vector<std::string>& paths, int x, int y, Window inner)
    : root_x(x), root_y(y), within(inner) {
    for (const std::string& path : paths) {
        uri_list += file_uri(path) + "\r\n";
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("XdndSource: cannot open the display");
    }
    // Never mapped, so it cannot stand under the drop point itself.
    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, source, PropertyChangeMask);
    // Needed before the selection is taken, because ownership is set with this time.
    drop_time = server_time();
    XSetSelectionOwner(display, atom("XdndSelection"), source, drop_time);
    // XSetSelectionOwner reports no refusal itself; asking who owns the selection is the way to
    // find out.
    if (XGetSelectionOwner(display, atom("XdndSelection")) != source) {
        XDestroyWindow(display, source);
        XCloseDisplay(display);
        throw std::runtime_error("XdndSource: cannot own XdndSelection");
    }
}

XdndSource::Drag::~Drag() {
    XDestroyWindow(display, source);
    XCloseDisplay(display);
}

// A real server time stamp: the target converts the selection at the drop's
// time, and the server refuses a time before the selection was taken.
Time XdndSource::Drag::server_time() {
    // Appending zero bytes leaves the property as it is, but the server still sends a
    // PropertyNotify with its time, which the PropertyChangeMask selected above lets this window
    // receive.
    XChangeProperty(display, source, atom("_MDE_XDND_TIME"), XA_STRING, 8, PropModeAppend, nullptr,
                    0);
    XEvent event;
    XWindowEvent(display, source, PropertyChangeMask, &event);
    return event.xproperty.time;
}

bool XdndSource::Drag::is_aware(Window candidate) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Only the first value is read: a single ATOM marks the window as aware, whatever version it
    // names.
    int status = XGetWindowProperty(display, candidate, atom("XdndAware"), 0, 1, False, XA_ATOM,
                                    &type, &format, &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && type == XA_ATOM && count == 1;
}

Window XdndSource::Drag::topmost_at_point() const {
    const Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child = None;
    // Translating from root to root returns in child the top-level window under the point, or None
    // over bare root.
    XTranslateCoordinates(display, root, root, root_x, root_y, &x, &y, &child);
    return child;
}

// The deepest mapped window under the point that says it takes drops.
Window XdndSource::Drag::find_target() const {
    const Window root = DefaultRootWindow(display);
    Window found = None;
    Window current = root;
    // Descends one child per pass, translating the point into the current window; a deeper aware
    // window replaces a shallower one, and the walk ends where no child lies under the point.
    for (;;) {
        int x = 0;
        int y = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, current, root_x, root_y, &x, &y, &child) ||
            child == None) {
            return found;
        }
        current = child;
        if (is_aware(current)) {
            found = current;
        }
    }
}

void XdndSource::Drag::send(Atom message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    // Every XDND message names the source window first, so the target knows where to answer.
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

bool XdndSource::Drag::holds(Window outer, Window inner) const {
    const Window root = DefaultRootWindow(display);
    // Climbs parents from inner until it reaches outer, the root or None; a failed XQueryTree
    // counts as not held.
    while (inner != outer && inner != root && inner != None) {
        Window root_found = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, inner, &root_found, &parent, &children, &count)) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        inner = parent;
    }
    return inner == outer;
}

// Enters the target and moves to the drop point in one go, as a quick hand would.
void XdndSource::Drag::begin() {
    // The window meant to take the drop must lie inside the topmost window at the point, or the
    // drop would land on whatever covers it.
    if (!holds(topmost_at_point(), within)) {
        covered = true;
        fail("another window lies over the point");
        return;
    }
    target = find_target();
    if (target == None) {
        fail("no window under the point takes drops");
        return;
    }
    // One type, so it travels in the message and no XdndTypeList is needed.
    send(atom("XdndEnter"), XDND_VERSION << 24, static_cast<long>(atom(URI_LIST)), None, None);
    // The x coordinate goes in the high 16 bits and y in the low: (100, 50) packs to 100 << 16 |
    // 50 = 6553650.
    send(atom("XdndPosition"), 0, (static_cast<long>(root_x) << 16) | (root_y & 0xFFFF),
         static_cast<long>(drop_time), static_cast<long>(atom("XdndActionCopy")));
    state = State::awaiting_status;
}

bool XdndSource::Drag::step() {
    if (state == State::start) {
        begin();
    }
    // Drains Xlib's queue as well as the socket, so a readable socket is
    // the sign of new events.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
    // True once the drag has ended either way; callers step until then.
    return state == State::finished || state == State::failed;
}

void XdndSource::Drag::handle(const XEvent& event) {
    if (event.type == SelectionRequest) {
        answer_request(event.xselectionrequest);
        return;
    }
    // Losing the selection after XdndFinished is expected and ignored.
    if (event.type == SelectionClear && state != State::finished) {
        fail("another client took XdndSelection during the drag");
        return;
    }
    // Only messages that reach the source window from the current target count; all others are
    // dropped.
    if (event.type != ClientMessage || event.xclient.window != source ||
        static_cast<Window>(event.xclient.data.l[0]) != target) {
        return;
    }
    const Atom message = event.xclient.message_type;
    const long flags = event.xclient.data.l[1];
    if (message == atom("XdndStatus") && state == State::awaiting_status) {
        // Bit 0 of the flags says whether the target accepts a drop at this position.
        if ((flags & 1) == 0) {
            send(atom("XdndLeave"), 0, 0, 0, 0);
            fail("the target refused the drop at the point");
            return;
        }
        // The drop carries the time the selection was taken at, so the target's conversion at that
        // time succeeds.
        send(atom("XdndDrop"), 0, static_cast<long>(drop_time), 0, 0);
        state = State::awaiting_finished;
    } else if (message == atom("XdndFinished") && state == State::awaiting_finished) {
        // Read whatever the accepted bit says: tkdnd leaves it clear even
        // after a drop that it took.
        action = action_name(static_cast<Atom>(event.xclient.data.l[2]));
        state = State::finished;
    }
}

void XdndSource::Drag::answer_request(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Stays None unless a target below is served, which tells the requestor the conversion was
    // refused.
    reply.xselection.property = None;
    // Clients older than the current conventions name no property.
    const Atom property = request.property != None ? request.property : request.target;
    if (request.selection == atom("XdndSelection")) {
        // The whole list goes into one property as 8-bit items of the requested type.
        if (request.target == atom(URI_LIST)) {
            XChangeProperty(display, request.requestor, property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uri_list.data()),
                            static_cast<int>(uri_list.size()));
            reply.xselection.property = property;
        } else if (request.target == atom("TARGETS")) {
            // TARGETS names what can be converted, itself and the URI list, as 32-bit atoms, which
            // Xlib passes as longs.
            const Atom targets[] = {atom("TARGETS"), atom(URI_LIST)};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 2);
            reply.xselection.property = property;
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// Only the actions XDND names are looked up: a target's stray number must
// not become an atom request that fails.
std::string XdndSource::Drag::action_name(Atom action) const {
    for (const char* name : {"XdndActionCopy", "XdndActionMove", "XdndActionLink", "XdndActionAsk",
                             "XdndActionPrivate"}) {
        if (action == atom(name)) {
            return name;
        }
    }
    // None means no action was given; any other number is reported by its value.
    return action == None ? "" : "an unknown action " + std::to_string(action);
}

void XdndSource::Drag::fail(std::string why) {
    // Only records the reason; the next step returns true, and no further messages are sent.
    state = State::failed;
    failure = std::move(why);
}

XdndSource::XdndSource(const std::vector<std::string>& paths, int root_x, int root_y,
                       unsigned long within)
    : drag_(std::make_unique<Drag>(paths, root_x, root_y, within)) {}
// Defined here, where Drag is complete, so unique_ptr can destroy it.
XdndSource::~XdndSource() = default;
bool XdndSource::step() {
    return drag_->step();
}
bool XdndSource::finished() const noexcept {
    return drag_->state == Drag::State::finished;
}
const std::string& XdndSource::action() const noexcept {
    return drag_->action;
}
const std::string& XdndSource::failure() const noexcept {
    return drag_->failure;
}
bool XdndSource::covered() const noexcept {
    return drag_->covered;
}
int XdndSource::connection_fd() const noexcept {
    // The X connection's socket, for a caller that waits on it between steps.
    return ConnectionNumber(drag_->display);
}

}  // namespace mde::testing
