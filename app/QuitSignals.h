#pragma once
// The signals that end a session from outside (SIGTERM at shutdown, SIGINT from Ctrl-C, SIGHUP at logout)
// become a quit of the game: the handler only raises a flag, the frame loop sees it and leaves through the
// normal quit path, which writes the exit save. The program catches them from the start of main on, for
// good.

namespace forge::app {

class QuitSignals {
public:
    // Catches SIGTERM, SIGINT and SIGHUP (unless it was ignored when the game started) for its lifetime; the
    // previous handlers come back after it. Quit signals within a second of the first are the same quit (a
    // closing terminal sends two hangups at once); one later, while the quit is under way, ends the process
    // by the signal's default action, so that a second Ctrl-C still stops a quit that hangs.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The first quit signal received since the handlers were installed, or 0.
    static int Received();
};

}  // namespace forge::app
