#pragma once
// forge in the desktop window. The desktop backend and the libraries it needs (SDL and some eighty more)
// are a module of their own, forge-desktop.so next to the program, loaded only when a window is asked for,
// so that a headless run never loads them. The module holds the desktop backend and the run below; all else
// it uses comes from the program, which exports its symbols.

#include "app/Options.h"

namespace forge::app {

// Loads the desktop module and runs forge_run_desktop from it; a module that cannot be loaded is one clear
// line and a failing exit.
int RunDesktop(const Options& options);

}  // namespace forge::app

// In the module: checks for a display, opens the window and plays: the game through its entry object or,
// with --scene, the named scene or template. Runs for --seconds of game time or until the window is closed,
// then writes --screenshot. Returns the exit code.
extern "C" int forge_run_desktop(const forge::app::Options& options);
