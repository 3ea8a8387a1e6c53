#include "platform/sdl/X11Watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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

}  // namespace forge::sdl
