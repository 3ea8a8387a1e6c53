#include "platform/sdl/X11Watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace forge::sdl {
namespace {

// Xlib calls its handlers on the thread whose call met the fault, which for SDL's window is the main thread.
Display* watchedDisplay = nullptr;
::Window watchedWindow = 0;
DisplayLoss loss = DisplayLoss::Nothing;
XErrorHandler previousError = nullptr;
XIOErrorHandler previousIOError = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    const bool windowGone = error->resourceid == watchedWindow &&
                            (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (display == watchedDisplay && (loss != DisplayLoss::Nothing || windowGone)) {
        if (loss == DisplayLoss::Nothing) loss = DisplayLoss::Window;
        return 0;
    }
    return previousError ? previousError(display, error) : 0;
}

int OnXIOError(Display* display) {
    // Xlib's own handler would print its lines; the window says in one what happened.
    if (display == watchedDisplay) {
        loss = DisplayLoss::Connection;
        return 0;
    }
    return previousIOError ? previousIOError(display) : 0;
}

void OnXIOErrorExit(Display*, void*) {
    // Returning instead of exiting leaves the connection dead: Xlib's later calls on it do nothing.
}

bool queryFailed = false;

int NoteQueryError(Display* display, XErrorEvent* error) {
    queryFailed = true;
    // The game's own window gone is still a loss of it.
    return display == watchedDisplay && error->resourceid == watchedWindow ? OnXError(display, error) : 0;
}

// The values of a property of `type` on `window` (32-bit items: windows and atoms); empty when it is not
// there or the window is gone.
std::vector<unsigned long> Property(Display* display, ::Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return values;
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &items,
                           &after, &data) == Success &&
        data && actualType == type && format == 32) {
        const auto* items32 = reinterpret_cast<const unsigned long*>(data);
        values.assign(items32, items32 + items);
    }
    if (data) XFree(data);
    return values;
}

bool Contains(const std::vector<unsigned long>& values, Atom atom) {
    for (const unsigned long v : values)
        if (v == atom) return true;
    return false;
}

}  // namespace

void WatchX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
    loss = DisplayLoss::Nothing;
    // Handlers that a lost window left in place are not their own predecessors.
    if (const XErrorHandler before = XSetErrorHandler(OnXError); before != OnXError) previousError = before;
    if (const XIOErrorHandler before = XSetIOErrorHandler(OnXIOError); before != OnXIOError)
        previousIOError = before;
    XSetIOErrorExitHandler(watchedDisplay, OnXIOErrorExit, nullptr);
}

void StopX11Watch() {
    if (!watchedDisplay || loss != DisplayLoss::Nothing) return;
    // A handler set since (SDL puts its first one back when its video ends) stays.
    if (const XErrorHandler current = XSetErrorHandler(previousError); current != OnXError)
        XSetErrorHandler(current);
    if (const XIOErrorHandler current = XSetIOErrorHandler(previousIOError); current != OnXIOError)
        XSetIOErrorHandler(current);
    watchedDisplay = nullptr;
    watchedWindow = 0;
    loss = DisplayLoss::Nothing;
}

DisplayLoss X11Loss() {
    return loss;
}

std::optional<bool> X11WindowManagerFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (loss != DisplayLoss::Nothing || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    // A window manager that has ended leaves its check window's id on the root: the window it names must
    // still name itself. Asking about a window that is gone is an error that Xlib would end the program on.
    queryFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteQueryError);
    const std::vector<unsigned long> check = Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    bool managed =
        check.size() == 1 && Property(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    managed = managed && Contains(Property(display, root, "_NET_SUPPORTED", XA_ATOM), fullscreen);
    const bool on =
        managed && Contains(Property(display, info.info.x11.window, "_NET_WM_STATE", XA_ATOM), fullscreen);
    XSync(display, False);
    XSetErrorHandler(before);
    if (queryFailed || loss != DisplayLoss::Nothing || !managed) return std::nullopt;
    return on;
}

}  // namespace forge::sdl
