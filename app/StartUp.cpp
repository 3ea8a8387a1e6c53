#include "app/StartUp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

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

namespace {

// The line as the comparison of lines shown sees it: the six letters and digits of each temporary file's name
// (".tmp-" and a fresh draw for every write) left out, so that a write that fails again and again (every
// purchase's write of the store account on a full disk) is the same line every time.
std::string WithoutDrawnNames(const std::string& line) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr size_t kDrawn = 6;
    std::string out;
    out.reserve(line.size());
    size_t from = 0;
    for (size_t at = line.find(kMark); at != std::string::npos; at = line.find(kMark, from)) {
        size_t end = at + kMark.size();
        out.append(line, from, end - from);
        const size_t drawnEnd = end + kDrawn;
        if (drawnEnd <= line.size() &&
            std::all_of(line.begin() + static_cast<std::ptrdiff_t>(end),
                        line.begin() + static_cast<std::ptrdiff_t>(drawnEnd),
                        [](unsigned char c) { return std::isalnum(c) != 0; }) &&
            (drawnEnd == line.size() || std::isalnum(static_cast<unsigned char>(line[drawnEnd])) == 0)) {
            end = drawnEnd;
        }
        from = end;
    }
    out.append(line, from, std::string::npos);
    return out;
}

}  // namespace

void ConsoleLogSink::Show(eng::LogLevel level, const std::string& line) {
    if (level != eng::LogLevel::Plain) {
        std::string seen = WithoutDrawnNames(line);
        if (shown_.contains(seen)) return;
        // A run that logs ever new lines keeps only the first ones for the comparison, not all it ever showed.
        if (shown_.size() < kMostRemembered) shown_.insert(std::move(seen));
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
