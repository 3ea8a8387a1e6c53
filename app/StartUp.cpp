#include "app/StartUp.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/engine/assets/AssetSystem.h"
#include "runtime/core/Entry.h"
#include "runtime/core/StackTrace.h"
#include "runtime/util/ByteHelper.h"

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

// The line as the terminal may show it: a message can quote bytes of a damaged file (a key of a broken
// preferences file, a class name of a broken save), and bytes that are no UTF-8, or control characters (an
// escape sequence, the one-byte CSI of the C1 set), would garble the line or drive the terminal. Each one
// becomes a '?'.
std::string Printable(const std::string& line) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < bytes.size();) {
        const int length = Utf8Sequence(bytes, i);
        const std::uint8_t b = bytes[i];
        // The C0 set but the tab, DEL, and the C1 set (U+0080 to U+009F, written C2 80 to C2 9F).
        const bool control = length == 1 ? (b < 0x20 && b != '\t') || b == 0x7F
                                         : length == 2 && b == 0xC2 && bytes[i + 1] <= 0x9F;
        if (length > 0 && !control) {
            out.append(line, i, static_cast<size_t>(length));
        } else {
            out += '?';
        }
        // Each byte of an ill-formed sequence is a '?' of its own.
        i += length > 0 ? static_cast<size_t>(length) : 1;
    }
    return out;
}

// The line with its middle left out when it is longer than kLongestShown bytes, cut at the starts of
// characters, saying how much is missing: a message that quotes a damaged file at length (a class name of a
// megabyte in an edited save) stays a line a person can read, and still ends with what the game did.
std::string Bounded(const std::string& line) {
    if (line.size() <= ConsoleLogSink::kLongestShown) return line;
    const auto startOfCharacter = [&line](size_t at) {
        return (static_cast<unsigned char>(line[at]) & 0xC0) != 0x80;
    };
    size_t head = ConsoleLogSink::kLongestShown * 3 / 4;
    while (head > 0 && !startOfCharacter(head)) --head;
    size_t tail = line.size() - ConsoleLogSink::kLongestShown / 4;
    while (tail < line.size() && !startOfCharacter(tail)) ++tail;
    return line.substr(0, head) + " ... (" + std::to_string(tail - head) + " bytes left out) ... " +
           line.substr(tail);
}

}  // namespace

void ConsoleLogSink::Show(eng::LogLevel level, const std::string& text) {
    const std::string line = level == eng::LogLevel::Plain ? Printable(text) : Bounded(Printable(text));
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

bool StartUpWatch::ErrorLogged() const {
    return eng::LoggedCount(eng::LogLevel::Error) > errorsBefore_;
}

bool StartUpWatch::Failed() const {
    if (failed_) return *failed_;
    if (!Ended()) return false;
    failed_ = Entry::State() == EntryState::Failed || ErrorLogged();
    return *failed_;
}

}  // namespace forge::app
