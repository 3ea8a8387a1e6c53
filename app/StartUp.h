#pragma once
// What the headless and the desktop runs of forge share to start the game: its catalogues, the boot scene,
// a console that shows one line per log entry, and the verdict on the start-up chain.

#include <filesystem>
#include <memory>
#include <string>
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

// Standard error gets one line per warning or error, the first line of the entry: the stack trace that an
// error carries stays out of the console. Plain entries go to standard output.
class ConsoleLogSink final : public eng::ILogSink {
public:
    void Write(eng::LogLevel level, const std::string& text) override;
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
    bool Failed() const;

private:
    int errorsBefore_;
};

}  // namespace forge::app
