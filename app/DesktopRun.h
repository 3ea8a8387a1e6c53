#pragma once
// forge in the desktop window.

#include "app/Options.h"

namespace forge::app {

// Checks for a display, opens the window and plays: the game through its entry object or, with --scene,
// the named scene or template. Runs for --seconds of game time or until the window is closed, then writes
// --screenshot. Returns the exit code.
int RunDesktop(const Options& options);

}  // namespace forge::app
