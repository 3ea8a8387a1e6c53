#include "app/StartUp.h"

#include <cstdio>

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/core/Entry.h"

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
    const std::string line = text.substr(0, text.find('\n'));
    switch (level) {
        case eng::LogLevel::Plain:
            std::fprintf(stdout, "%s\n", line.c_str());
            break;
        case eng::LogLevel::Warning:
            std::fprintf(stderr, "forge: warning: %s\n", line.c_str());
            break;
        case eng::LogLevel::Error:
            std::fprintf(stderr, "forge: error: %s\n", line.c_str());
            break;
    }
}

StartUpWatch::StartUpWatch() : errorsBefore_(eng::LoggedCount(eng::LogLevel::Error)) {}

bool StartUpWatch::Ended() const {
    return Entry::State() == EntryState::Finished || Entry::State() == EntryState::Failed;
}

bool StartUpWatch::Failed() const {
    return Ended() &&
           (Entry::State() == EntryState::Failed || eng::LoggedCount(eng::LogLevel::Error) > errorsBefore_);
}

}  // namespace forge::app
