// Feeds arbitrary bytes to the save file's reader as the game reads Save/SaveFile1.data at start-up: a Save
// document, with every saved class of the game registered. A damaged file must fail with the reader's error
// (the input/output class when truncated, the format class otherwise), never crash, hang or ask for unbounded
// memory; a file it accepts must write back to bytes that read again and write the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/save/SaveComponent.h"
#include "fuzz/common/NullLogSink.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/core/Exception.h"
#include "runtime/serialize/BsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forge;
    static const bool ready = [] {
        // The reader logs each failure before it throws; a run logs nothing.
        eng::SetLogSink(std::make_shared<fuzz::NullLogSink>());
        BsonHelper::Init();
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
    const std::vector<std::uint8_t> once = BsonHelper2::Serialize(*save);
    Ref<Save> again = BsonHelper2::Deserialize<Save>(once);
    if (BsonHelper2::Serialize(*again) != once) __builtin_trap();
    return 0;
}
