#include "platform/sdl/DisplayCheck.h"

#include <cstdlib>

namespace forge::sdl {

std::optional<std::string> NoDisplayMessage(const EnvLookup& env) {
    const EnvLookup lookup = env ? env : EnvLookup([](const char* name) { return std::getenv(name); });
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = lookup(name);
        if (value && *value) return std::nullopt;
    }
    return std::string(
        "no display found (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); run forge --headless to "
        "play "
        "without a window");
}

}  // namespace forge::sdl
