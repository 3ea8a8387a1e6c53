#pragma once
// What the headless and the desktop runs of forge share to start the game: its catalogues, the boot scene,
// a console that shows one line per log entry, and the verdict on the start-up chain.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "platform/engine/log/EngineLog.h"

namespace forge::eng {
class AssetSystem;
}

namespace forge::app {

// The content's catalogue, the table catalogue (this build's, or --tables), then every --catalog.
std::vector<std::filesystem::path> GameCatalogs(const Options& options);

// Loads the scene that holds the persistent interface root, beside which the entry object starts; returns
// why it failed, or an empty text.
std::string LoadBootScene(eng::AssetSystem& assets);

// Standard error gets one line per warning or error: the entry's whole message, its line breaks made
// spaces; the stack trace that an error carries stays out of the console. Plain entries go to standard
// output the same way.
class ConsoleLogSink final : public eng::ILogSink {
public:
    // What a warning or an error may take on the screen: a longer one loses its middle, and says how much.
    static constexpr size_t kLongestShown = 4096;
    explicit ConsoleLogSink(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}
    // Shows what is still held back.
    ~ConsoleLogSink() override { EndHoldBack(false); }
    void Write(eng::LogLevel level, const std::string& text) override;

    // Holds warnings and errors back while the start-up runs: a failing start-up logs each step of its
    // failure on the way out, and the player is to get one line, the last error, which says why it
    // stopped. When the start-up did not fail, everything held is shown, in order.
    void HoldBack() { holding_ = true; }
    void EndHoldBack(bool startUpFailed);

private:
    void Show(eng::LogLevel level, const std::string& line);

    std::FILE* out_;
    std::FILE* err_;
    bool holding_ = false;
    std::vector<std::pair<eng::LogLevel, std::string>> held_;
    // The warnings and errors shown: one that comes again (a save that fails at every minute on a full
    // disk, every purchase's write of the store account) is shown only the first time.
    std::set<std::string> shown_;
    static constexpr size_t kMostRemembered = 1000;
};

// Installs a log sink for its lifetime.
class LogSinkScope {
public:
    explicit LogSinkScope(std::shared_ptr<eng::ILogSink> sink)
        : previous_(eng::SetLogSink(std::move(sink))) {}
    ~LogSinkScope() { eng::SetLogSink(previous_); }
    LogSinkScope(const LogSinkScope&) = delete;
    LogSinkScope& operator=(const LogSinkScope&) = delete;

private:
    std::shared_ptr<eng::ILogSink> previous_;
};

// Watches the start-up chain from before the entry object starts. Any error logged before the chain has
// ended means the game did not start as it should: a failed step, or a start-up handler that caught its
// own failure (the log has already said which).
class StartUpWatch {
public:
    StartUpWatch();
    bool Ended() const;
    // Decided the first time it is asked after the chain ended: an error the game logs later, while it
    // plays or quits, is no failure of the start.
    bool Failed() const;
    // An error was logged since the watch began: the start-up has failed, though its chain may not end.
    bool ErrorLogged() const;

private:
    int errorsBefore_;
    mutable std::optional<bool> failed_;
};

}  // namespace forge::app
