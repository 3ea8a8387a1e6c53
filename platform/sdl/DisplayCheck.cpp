/*
 * Decides from environment variables and driver names whether a visible window can be expected,
 * and words the message for when it cannot. The functions keep no state and do not call SDL. Those
 * that read the environment take a lookup that can be replaced, and they treat an empty variable
 * like an unset one.
 */
#include "platform/sdl/DisplayCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace forge::sdl {
namespace {

EnvLookup OrProcessEnv(const EnvLookup& env) {
    // An empty std::function tests false, so a default argument falls through to getenv.
    return env ? env : EnvLookup([](const char* name) { return std::getenv(name); });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The character goes in as unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<std::string> NoDisplayMessage(const EnvLookup& env) {
    const EnvLookup lookup = OrProcessEnv(env);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = lookup(name);
        if (value && *value) return std::nullopt;
    }
    return std::string(
        "no display found (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); run forge --headless to "
        "play "
        "without a window");
}

std::string UnreachableDisplayMessage(const EnvLookup& env) {
    const EnvLookup lookup = OrProcessEnv(env);
    std::ostringstream named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = lookup(name);
        if (!value || !*value) continue;
        // A position above zero means a name was already written, so two displays read as
        // DISPLAY=":1", WAYLAND_DISPLAY="wayland-0".
        if (named.tellp() > 0) named << ", ";
        named << name << "=\"" << value << "\"";
    }
    return "no display can be opened (" + (named.tellp() > 0 ? named.str() : std::string("none is named")) +
           "); run forge --headless to play without a window";
}

bool WaylandUnreachable(const EnvLookup& env) {
    const EnvLookup lookup = OrProcessEnv(env);
    const auto set = [&lookup](const char* name) {
        const char* value = lookup(name);
        return value && *value;
    };
    const char* display = lookup("WAYLAND_DISPLAY");
    // A relative name such as wayland-0 is looked up inside the runtime folder, so it does not
    // help when that folder is unset.
    return !set("XDG_RUNTIME_DIR") && !(display && display[0] == '/') && !set("WAYLAND_SOCKET");
}

std::string WithoutDriver(const std::string& asked, const std::string& driver) {
    std::string kept;
    std::istringstream list(asked);
    for (std::string item; std::getline(list, item, ',');) {
        // Empty items vanish too: "wayland,,x11" without "Wayland" gives "x11". The result is
        // empty when nothing else was listed.
        if (item.empty() || Lower(item) == Lower(driver)) continue;
        if (!kept.empty()) kept += ',';
        kept += item;
    }
    return kept;
}

bool UnaskedUnseenDriver(const char* driver, const char* asked) {
    if (!driver) return false;
    const std::string name = Lower(driver);
    if (name != "offscreen" && name != "dummy") return false;
    if (!asked) return true;
    // Whole items are compared, so "dummy" counts as asked for in "x11,Dummy".
    std::istringstream list(Lower(asked));
    for (std::string item; std::getline(list, item, ',');)
        if (item == name) return false;
    return true;
}

}  // namespace forge::sdl
