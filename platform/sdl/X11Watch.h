#pragma once
// What the X server does to the window behind SDL's back. Left to itself, Xlib answers a lost connection
// (the server ended, or a desktop's kill closed it) and a request on a window that another program destroyed
// with a few lines on standard error and an exit on the spot, which loses whatever was played since the last
// save. Watched, both are noted instead, and the window treats them as its close: the game quits through its
// save. Other X errors keep Xlib's own handling.
//
// A window manager also sets the window fullscreen or back (its own key, a menu, a tool such as wmctrl)
// without SDL hearing of it: SDL's window flags keep what SDL itself last asked for.

#include <optional>

struct SDL_Window;

namespace forge::sdl {

enum class DisplayLoss { Nothing, Connection, Window };

// Starts watching the display connection and the window of `window` when it lives on SDL's X11 driver; on
// any other driver nothing is watched. One window is watched at a time.
void WatchX11(SDL_Window* window);
// Puts Xlib's previous handlers back; after a loss they stay, as nothing more can be asked of the window.
void StopX11Watch();
// What was lost since the watch started. Once something is, whatever is still asked of the window or the
// connection fails quietly: nothing of the kind exits the program any more.
DisplayLoss X11Loss();

// Whether the window manager shows `window` fullscreen; none when the window is not on X11, no window
// manager that keeps the state (an EWMH one) runs, or the display was lost.
std::optional<bool> X11WindowManagerFullscreen(SDL_Window* window);

}  // namespace forge::sdl
