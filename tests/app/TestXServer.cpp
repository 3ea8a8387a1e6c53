/*
 * Runs a private Xvfb server and acts on its windows as other X clients would: finding a process's
 * window, destroying, hiding, focusing or keying it, and counting its lit pixels. The TestXServer
 * constructor learns the display's name, and the window operations each open a short connection to
 * that name through OnDisplay. TestWindowManager instead holds one connection for its lifetime,
 * because its check window and the events it listens for belong to that connection. Both swap
 * Xlib's process-wide error handler and share one failure flag, so their calls must not overlap.
 */
#include "tests/app/TestXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

extern char** environ;

namespace forge::test {
namespace {

bool requestFailed = false;

// Xlib ignores the returned value; what matters is that the handler returns at all, since the
// default one exits the process.
int NoteError(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

// Runs `act` on a connection of its own to `name`; false when the display cannot be opened or a request
// failed. The game makes and destroys windows of its own while it starts, and one of them can go between
// two requests: Xlib's own handler would end the test there, leaving the game and the server running.
bool OnDisplay(const std::string& name, const std::function<void(Display*)>& act) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    requestFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteError);
    act(display);
    // Requests are buffered and their errors come back later. The round trip brings them in while
    // NoteError is still installed; without it an error could miss the flag or reach the earlier
    // handler.
    XSync(display, False);
    XSetErrorHandler(before);
    XCloseDisplay(display);
    return !requestFailed;
}

// Sends a press and release of the key (an X keysym name such as "F11") to the window; false when the
// display knows no such key.
bool SendKey(Display* display, unsigned long window, const char* key) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
    if (code == 0) return false;
    XKeyEvent k{};
    k.display = display;
    k.window = window;
    k.root = DefaultRootWindow(display);
    k.time = CurrentTime;
    k.same_screen = True;
    k.keycode = code;
    for (const int type : {KeyPress, KeyRelease}) {
        k.type = type;
        XEvent e;
        e.xkey = k;
        // The event goes to the given window whatever holds the focus. With propagation on, it
        // climbs to an ancestor when no client selected this mask on the window itself.
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    return true;
}

}  // namespace

TestXServer::TestXServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    // The server writes the number of the display it found free to `ready`.
    std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                  "-screen",   "0",          "800x600x24",
                                  "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn has
    // returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only the server may hold the write end now. If it exits early, read() then returns 0 and the
    // loop below ends at once instead of waiting out its 20 seconds.
    close(ready[1]);
    if (rc != 0) {
        // A failed spawn leaves the pid unspecified, and Kill() must not signal it.
        server_ = 0;
        close(ready[0]);
        return;
    }
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd p{ready[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        // Waits in slices of 200 ms, so a timeout or an interrupted poll leads back to the
        // deadline check.
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    // Without the newline the number may be cut short, so it is not used: the server is ended and
    // the name stays empty.
    if (number.find('\n') == std::string::npos) {
        Kill();
        return;
    }
    // For example, "5\n" from the server becomes ":5".
    name_ = ":" + number.substr(0, number.find('\n'));
}

TestXServer::~TestXServer() {
    Kill();
}

void TestXServer::Kill() {
    // Guards more than a repeated call: kill() with pid 0 would signal the test's own process
    // group.
    if (server_ <= 0) return;
    kill(server_, SIGKILL);
    // Reaps the child so that no zombie remains. SIGKILL also ends a server that Stop() has
    // suspended, so this wait does not hang on one.
    waitpid(server_, nullptr, 0);
    server_ = 0;
}

void TestXServer::Stop() {
    // The process stays alive with its sockets open, so clients wait for replies rather than see a
    // closed connection. A new OnDisplay call would wait as well.
    if (server_ > 0) kill(server_, SIGSTOP);
}

unsigned long TestXServer::WindowOf(pid_t pid) const {
    ::Window found = 0;
    OnDisplay(name_, [&](Display* display) {
        // Asks for the atom only if it exists: None means no client has ever named it, so no
        // window can carry the property.
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        // Only direct children of the root are searched, from the bottom of the stack up, and the
        // first match wins. A window reparented into a frame would not be found, but
        // TestWindowManager reparents none.
        if (pidAtom == None ||
            !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* value = nullptr;
            // Xlib hands back 32-bit items as an array of long, hence the cast to unsigned long. A
            // window that vanished since the query makes this call fail, and the search goes on
            // with the next one.
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &items, &after, &value) == Success &&
                value && items == 1 && format == 32 &&
                *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid))
                found = children[i];
            if (value) XFree(value);
        }
        if (children) XFree(children);
    });
    return found;
}

bool TestXServer::DestroyWindow(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XDestroyWindow(display, window); });
}

bool TestXServer::KillClient(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XKillClient(display, window); });
}

bool TestXServer::Unmap(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XUnmapWindow(display, window); });
}

bool TestXServer::PressKey(unsigned long window, const char* key) const {
    bool known = false;
    // OnDisplay has to come first, because `known` is set while it runs.
    return OnDisplay(name_, [&](Display* display) { known = SendKey(display, window, key); }) && known;
}

long TestXServer::LitPixels(unsigned long window) const {
    // Stays -1 on each early return, which keeps "could not be read" apart from 0, a window that
    // is shown but all black.
    long lit = -1;
    OnDisplay(name_, [&](Display* display) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return;
        // Fails with an X error, and so a null image, when the window goes after the check above
        // or reaches beyond the 800x600 screen.
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!image) return;
        lit = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) lit += XGetPixel(image, x, y) != 0 ? 1 : 0;
        XDestroyImage(image);
    });
    return lit;
}

bool TestXServer::Focus(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) {
        // With 0 the focus becomes PointerRoot: no window holds it and keys follow the pointer.
        // The server falls back to the same state when the focused window stops being viewable.
        // Focusing a window that is not viewable is an X error and gives false.
        XSetInputFocus(display, window ? window : PointerRoot, RevertToPointerRoot, CurrentTime);
    });
}

TestWindowManager::TestWindowManager(const TestXServer& x) {
    // An empty name must not reach XOpenDisplay, which would take DISPLAY from the environment and
    // connect to some other server.
    Display* display = x.Name().empty() ? nullptr : XOpenDisplay(x.Name().c_str());
    if (!display) return;
    const ::Window root = DefaultRootWindow(display);
    check_ = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported[] = {XInternAtom(display, "_NET_WM_STATE", False),
                              XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
    // EWMH wants the property on the root and on the check window itself, both naming the check
    // window, so that clients can tell a running manager from a leftover property.
    for (const ::Window w : {root, static_cast<::Window>(check_)})
        XChangeProperty(display, w, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check_), 1);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 2);
    // Requests to a window manager are client messages sent to the root window.
    XSelectInput(display, root, SubstructureNotifyMask);
    // The announcement has reached the server before Ready() turns true, so a program started
    // afterwards finds it.
    XSync(display, False);
    display_ = display;
}

TestWindowManager::~TestWindowManager() {
    if (!display_) return;
    Display* display = static_cast<Display*>(display_);
    const ::Window root = DefaultRootWindow(display);
    // Root properties outlive the connection that set them, so they are deleted by hand; the check
    // window goes with the connection.
    XDeleteProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
    XDeleteProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False));
    XCloseDisplay(display);
}

bool TestWindowManager::SetFullscreen(unsigned long window, bool on) {
    if (!display_) return false;
    Display* display = static_cast<Display*>(display_);
    requestFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteError);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Replaces the whole state list: one atom when on, an empty list when off, so other states the
    // window had are dropped too.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), on ? 1 : 0);
    XSync(display, False);
    XSetErrorHandler(before);
    return !requestFailed;
}

std::vector<bool> TestWindowManager::FullscreenRequests(unsigned long window, int firstMs, int quietMs) {
    std::vector<bool> requests;
    if (!display_) return requests;
    Display* display = static_cast<Display*>(display_);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // With the defaults, a first request at 3000 ms moves the deadline to 3500 ms, and each
    // further one moves it again; with none, the list returns empty after 10 seconds. Requests
    // queued on the connection before the call count as well.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(firstMs);
    while (std::chrono::steady_clock::now() < until) {
        // XNextEvent blocks on an empty queue and would overrun the deadline, so it is called only
        // when an event is waiting.
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        const XClientMessageEvent& m = e.xclient;
        if (e.type != ClientMessage || m.window != window || m.message_type != state || m.format != 32)
            continue;
        // One message can change two states at once, so the fullscreen atom may stand in either
        // slot. Messages about other states do not extend the wait.
        if (static_cast<Atom>(m.data.l[1]) != fullscreen && static_cast<Atom>(m.data.l[2]) != fullscreen)
            continue;
        // 0 removes the state, 1 adds it, 2 toggles it (which no caller here sends).
        requests.push_back(m.data.l[0] == 1);
        until = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
    }
    return requests;
}

bool TestWindowManager::PressKey(unsigned long window, const char* key) {
    if (!display_) return false;
    Display* display = static_cast<Display*>(display_);
    requestFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteError);
    const bool known = SendKey(display, window, key);
    // Flushes the key events and collects their errors before the earlier handler returns, as
    // OnDisplay does for its own connections.
    XSync(display, False);
    XSetErrorHandler(before);
    return known && !requestFailed;
}

}  // namespace forge::test
