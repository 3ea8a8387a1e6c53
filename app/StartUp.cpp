#include "app/StartUp.h"

#include <cstdio>

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/core/Entry.h"
#include "runtime/core/StackTrace.h"

namespace forge::app {

std::vector<std::filesystem::path> GameCatalogs(const Options& o) {
    std::vector<std::filesystem::path> catalogs{
        FORGE_CONTENT_CATALOG, o.tablesCatalog.empty() ? FORGE_TABLES_CATALOG : o.tablesCatalog};
    catalogs.insert(catalogs.end(), o.catalogs.begin(), o.catalogs.end());
    return catalogs;
}

std::string LoadBootScene(eng::AssetSystem& assets) {
    eng::AssetHandle boot = assets.LoadScene("Global");
    boot.WaitForCompletion();
    if (boot.Status() != eng::AssetStatus::Succeeded) return "the boot scene failed to load: " + boot.Error();
    return {};
}

void ConsoleLogSink::Write(eng::LogLevel level, const std::string& text) {
    std::string line = SplitStackTrace(text).message;
    if (holding_ && level != eng::LogLevel::Plain) {
        held_.emplace_back(level, std::move(line));
    } else {
        Show(level, line);
    }
}

void ConsoleLogSink::EndHoldBack(bool startUpFailed) {
    holding_ = false;
    std::vector<std::pair<eng::LogLevel, std::string>> held = std::move(held_);
    held_.clear();
    if (startUpFailed) {
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            if (it->first != eng::LogLevel::Error) continue;
            Show(it->first, it->second);
            return;
        }
    }
    for (const auto& [level, line] : held) Show(level, line);
}

void ConsoleLogSink::Show(eng::LogLevel level, const std::string& line) {
    if (level != eng::LogLevel::Plain) {
        if (shown_.contains(line)) return;
        // A run that logs ever new lines keeps only the first ones for the comparison, not all it ever showed.
        if (shown_.size() < kMostRemembered) shown_.insert(line);
    }
    switch (level) {
        case eng::LogLevel::Plain:
            std::fprintf(out_, "%s\n", line.c_str());
            break;
        case eng::LogLevel::Warning:
            std::fprintf(err_, "forge: warning: %s\n", line.c_str());
            break;
        case eng::LogLevel::Error:
            std::fprintf(err_, "forge: error: %s\n", line.c_str());
            break;
    }
}

StartUpWatch::StartUpWatch() : errorsBefore_(eng::LoggedCount(eng::LogLevel::Error)) {}

bool StartUpWatch::Ended() const {
    return Entry::State() == EntryState::Finished || Entry::State() == EntryState::Failed;
}

bool StartUpWatch::Failed() const {
    if (failed_) return *failed_;
    if (!Ended()) return false;
    failed_ = Entry::State() == EntryState::Failed || eng::LoggedCount(eng::LogLevel::Error) > errorsBefore_;
    return *failed_;
}

}  // namespace forge::app
