#pragma once
// Whether the desktop window can open at all, checked before SDL is started so that `forge` on a machine
// without a display says so in one line instead of failing inside SDL.

#include <functional>
#include <optional>
#include <string>

namespace forge::sdl {

// Reads one environment variable; null when it is unset.
using EnvLookup = std::function<const char*(const char*)>;

// The line to print when there is no display (none of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER is set to
// a non-empty value); nothing when the window may be tried. `env` defaults to the process environment.
std::optional<std::string> NoDisplayMessage(const EnvLookup& env = {});

}  // namespace forge::sdl
