// Feeds arbitrary bytes to the preferences as their file (prefs.json), read as the game reads it when it
// opens its data folder. A file that cannot be read must be kept aside whole, under its "unreadable" name,
// and the start be empty; a file that is read must hold each of its values, and write back to a file that
// reads the same values again and writes the same bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/common/MemoryFileSystem.h"
#include "fuzz/common/NullLogSink.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/services/files/FileStore.h"
#include "platform/services/prefs/Preferences.h"

namespace {

using namespace forge;

const std::filesystem::path kRoot = "/fuzz";
// A key no file of the game holds: set and deleted again, it makes Save write every value as it is.
const std::string kTouch = "\x01fuzz";

bool Rewrite(eng::Preferences& prefs) {
    if (prefs.HasKey(kTouch)) return false;
    prefs.SetInt(kTouch, 1);
    prefs.DeleteKey(kTouch);
    prefs.Save();
    return true;
}

bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // -0 is kept as -0
}

// Every value of the file as the preferences hold it: of its type (two defaults tell a missing or another
// type apart), a float as its nearest float.
bool HoldsTheFile(const eng::Preferences& prefs, const nlohmann::json& doc) {
    for (const auto& [key, entry] : doc.items()) {
        const std::string& type = entry.begin().key();
        const nlohmann::json& value = entry.begin().value();
        if (type == "int") {
            const int64_t v = value.get<int64_t>();
            if (prefs.GetInt(key, 0) != v || prefs.GetInt(key, 1) != v) return false;
        } else if (type == "float") {
            const float v = value.is_number() ? static_cast<float>(value.get<double>())
                            : value == "inf"  ? INFINITY
                            : value == "-inf" ? -INFINITY
                                              : NAN;
            if (!SameFloat(prefs.GetFloat(key, 1.5f), v) || !SameFloat(prefs.GetFloat(key, 2.5f), v))
                return false;
        } else {
            const std::string v = value.get<std::string>();
            if (prefs.GetString(key, "\x01a") != v || prefs.GetString(key, "\x01b") != v) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::vector<uint8_t> input(data, data + size);
    const std::filesystem::path file = kRoot / "prefs.json";
    const auto fs = fuzz::MemoryFileSystem::Holding(file, data, size);
    auto store = std::make_shared<eng::FileStore>(kRoot, fs);

    eng::Preferences prefs(store);
    if (!prefs.LoadError().empty()) {
        // Kept aside whole, and nothing else.
        if (fs->files.size() != 1 || fs->files.contains(file)) __builtin_trap();
        const auto& [aside, bytes] = *fs->files.begin();
        if (aside.filename().string().rfind("prefs.json.unreadable-", 0) != 0 || bytes != input)
            __builtin_trap();
        if (prefs.HasKey(kTouch)) __builtin_trap();
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(input.begin(), input.end());
    if (!HoldsTheFile(prefs, doc)) __builtin_trap();
    if (!Rewrite(prefs)) return 0;
    const std::vector<uint8_t> once = fs->files.at(file);
    if (nlohmann::json::parse(once.begin(), once.end()).size() != doc.size()) __builtin_trap();

    eng::Preferences again(store);
    if (!again.LoadError().empty()) __builtin_trap();  // the game wrote preferences it cannot read
    if (!HoldsTheFile(again, doc)) __builtin_trap();
    if (!Rewrite(again)) __builtin_trap();
    if (fs->files.at(file) != once) __builtin_trap();
    return 0;
}
