#pragma once
// Whether the desktop window can open at all, checked before SDL is started so that `forge` on a machine
// without a display says so in one line instead of failing inside SDL; and, once SDL has started, whether
// the display it took is one that a person sees.

#include <functional>
#include <optional>
#include <string>

namespace forge::sdl {

// Reads one environment variable; null when it is unset.
using EnvLookup = std::function<const char*(const char*)>;

// The line to print when there is no display (none of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER is set to
// a non-empty value); nothing when the window may be tried. `env` defaults to the process environment.
std::optional<std::string> NoDisplayMessage(const EnvLookup& env = {});

// The line to print when SDL could reach none of the displays named (a DISPLAY or WAYLAND_DISPLAY whose
// server is gone): it names them.
std::string UnreachableDisplayMessage(const EnvLookup& env = {});

// Whether Wayland's library could find no display socket: no runtime folder (XDG_RUNTIME_DIR unset or empty)
// to look in, no absolute WAYLAND_DISPLAY and no WAYLAND_SOCKET handed down. It then says so on standard
// error, a line beside the game's own, as SDL goes on to the next driver.
bool WaylandUnreachable(const EnvLookup& env = {});

// The drivers of `asked` (SDL_VIDEODRIVER: a driver or a comma-separated list of them) other than `driver`,
// in their order; names compare without case.
std::string WithoutDriver(const std::string& asked, const std::string& driver);

// Whether SDL's video driver `driver` shows nothing (offscreen, dummy), which SDL also takes when it can
// reach no display, and `asked` (SDL_VIDEODRIVER: a driver or a list of them; null when unset) does not
// name it. Such a window would be seen by nobody.
bool UnaskedUnseenDriver(const char* driver, const char* asked);

}  // namespace forge::sdl
