#pragma once
// The headless run of forge: the whole game on the headless driver, frames stepped as fast as the machine
// allows.

#include "app/Options.h"

namespace forge::app {

// Loads the boot scene, starts the entry object (which runs the start-up chain) and steps the frames of
// `options.seconds`. Returns the exit code: 0 after a normal end; non-zero when the engine cannot start or
// the start-up failed, each failure on one line of standard error.
int RunHeadless(const Options& options);

}  // namespace forge::app
