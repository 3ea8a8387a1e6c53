#pragma once
// The signals that end a session from outside (SIGTERM at shutdown, SIGINT from Ctrl-C, SIGHUP at logout)
// become a quit of the game: the handler only raises a flag, the frame loop sees it and leaves through the
// normal quit path, which writes the exit save.

namespace forge::app {

class QuitSignals {
public:
    // Catches SIGTERM, SIGINT and SIGHUP (unless it was ignored when the game started) for its lifetime; the
    // previous handlers come back after it. Each handler runs once: a second signal of the same kind, while
    // the quit is under way, ends the process as it would have without this.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The first quit signal received since the handlers were installed, or 0.
    static int Received();
};

}  // namespace forge::app
