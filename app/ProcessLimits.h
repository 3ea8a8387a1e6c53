#pragma once
// What the machine allows the process: files open at once, and memory.

#include <cstddef>
#include <string>

namespace forge::app {

// The files a game keeps open (the data folder and its lock, the logs, the window's fonts and connection)
// and those a save, a start-up or a purchase opens beside them.
inline constexpr long kOpenFilesNeeded = 64;

// Raises the soft limit of open files towards the hard one (to 1024 at most, where a system set it lower)
// and returns why the game cannot play (one line), or nothing: with too few, a start-up fails half-way, or
// worse, the game plays for an hour and can write none of it.
std::string EnsureOpenFiles();

// Memory that runs out ends the game as a quit does, with its exit save and one line, rather than with an
// exception that every catch on its way would log (and so allocate again, until one is thrown from a
// handler and ends the process). A reserve is taken at Install. The first allocation that fails gives it
// back and goes through; the frame loops then ask Short, which takes the reserve again if it can (the
// failure was a block larger than any, or memory has come free) and says the game must quit if not (and goes
// on saying so). An allocation that fails while no reserve is held fails as usual when the reserve can be
// taken again, and otherwise ends the process with one line, the save on disk the last one written.
class OutOfMemory {
public:
    static void Install();
    static bool Short();
};

// The exit code of a run that ran out of memory.
inline constexpr int kExitOutOfMemory = 5;

// Says on standard error that the run ran out of memory, and whether its exit save went through (a failed
// one has said why in a line of its own); returns kExitOutOfMemory.
int SayOutOfMemory();

}  // namespace forge::app
