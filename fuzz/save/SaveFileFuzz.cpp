// Feeds arbitrary bytes to the save file's reader as the game reads Save/SaveFile1.data at start-up: a Save
// document, with every saved class of the game registered. A damaged file must fail with the reader's error
// (the input/output class when truncated, the format class otherwise), never crash, hang or ask for unbounded
// memory; a file it accepts must pass the start-up's check of what it holds (against the game's own tables)
// without a crash, and write back to bytes that read again and write the same.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/ConfigComponent.h"
#include "fuzz/common/NullLogSink.h"
#include "game/save/SaveCheck.h"
#include "game/save/SaveComponent.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Game.h"
#include "runtime/serialize/BsonHelper.h"

namespace {

// The table files of this build, as the game loads them before it reads the save: the check looks the
// saved ids up in them.
void LoadTables() {
    using namespace forge;
    static std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FORGE_FUZZ_TABLES_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().stem().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    ConfigComponent* config = Game::AddSingleton<ConfigComponent>();
    config->tables = std::make_unique<Tables>([](const std::string& key) -> std::unique_ptr<TableReader> {
        const auto it = files.find(key);
        if (it == files.end()) return nullptr;
        return std::make_unique<TableReader>(
            std::span(reinterpret_cast<const std::uint8_t*>(it->second.data()), it->second.size()));
    });
    config->hasLoaded = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forge;
    static const bool ready = [] {
        // The reader logs each failure before it throws; a run logs nothing.
        eng::SetLogSink(std::make_shared<fuzz::NullLogSink>());
        BsonHelper::Init();
        LoadTables();
        return true;
    }();
    (void)ready;

    Ref<Save> save;
    try {
        save = BsonHelper2::Deserialize<Save>(std::span<const std::uint8_t>(data, size));
    } catch (const IOException&) {
        return 0;
    } catch (const FormatException&) {
        return 0;
    }
    try {
        (void)SaveCheck::Problem(*save, nullptr);
    } catch (const std::exception&) {
        // The start-up takes any failure of the check for a save it cannot use.
    }
    const std::vector<std::uint8_t> once = BsonHelper2::Serialize(*save);
    Ref<Save> again = BsonHelper2::Deserialize<Save>(once);
    if (BsonHelper2::Serialize(*again) != once) __builtin_trap();
    return 0;
}
