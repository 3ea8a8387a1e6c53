// Feeds arbitrary bytes to the save file's reader (as BSON and as JSON text). Anything it accepts must write
// back to bytes that read and write the same again, and its JSON text must read back to the same text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/common/NullLogSink.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonHelper.h"

namespace forge::fuzz {

enum class FzKind : int32_t { A = 0, B = 1 };
enum class FzFlags : uint8_t { None = 0, On = 1 };

// A plain record, not an entity: FzRoot holds it by value and behind a pointer, and FzItem in a
// vector, so one layout is read in three placements.
struct FzRecord {
    int32_t id = 0;
    std::string text;
    std::vector<int64_t> values;
    std::optional<double> maybe;
    FORGE_RECORD(FzRecord, id, text, values, maybe)
};

class FzItem : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(FzItem, Entity)
    int16_t small = 0;
    uint8_t tiny = 0;
    FzKind kind = FzKind::A;
    FzFlags flags = FzFlags::None;
    float f = 0;
    std::vector<FzRecord> records;
    Ref<Entity> link;
    FORGE_FIELDS(small, tiny, kind, flags, f, records, link)
};

class FzDerivedItem : public FzItem {
    FORGE_ENTITY(FzDerivedItem, FzItem)
    bool extra = false;
    FORGE_FIELDS(extra)
};

class FzRoot : public Entity {
    FORGE_ENTITY(FzRoot, Entity)
    int32_t i = 0;
    int64_t l = 0;
    double d = 0;
    bool b = false;
    std::string s;
    eng::Vec2 v2;
    eng::Vec3 v3;
    eng::Quat q;
    FzRecord rec;
    std::unique_ptr<FzRecord> maybeRec;
    CsHashSet<Ref<Entity>> entities;
    std::vector<std::string> names;
    Ref<FzItem> item;
    FORGE_FIELDS(i, l, d, b, s, v2, v3, q, rec, maybeRec, entities, names, item)
};

[[noreturn]] void Mismatch() { __builtin_trap(); }

// The first write is compared with a second one, not with the input, since accepted input need not
// be in the writer's own form. Comparing bytes also suits a NaN, which never equals itself as a
// value. Nothing is caught here: if the reader refuses what the writer made, the exception ends
// the run as a finding.
void CheckRoundTrip(const FzRoot& root) {
    std::vector<uint8_t> once = BsonHelper2::Serialize(root);
    Ref<FzRoot> again = BsonHelper2::Deserialize<FzRoot>(once);
    if (BsonHelper2::Serialize(*again) != once) Mismatch();
    std::string json = BsonHelper::ToJson(root);
    if (BsonHelper::ToJson(*BsonHelper2::DeserializeFromJson<FzRoot>(json)) != json) Mismatch();
}

}  // namespace forge::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace forge;
    static const bool ready = [] {
        eng::SetLogSink(std::make_shared<fuzz::NullLogSink>());
        BsonHelper::Init();
        return true;
    }();
    (void)ready;

    Ref<fuzz::FzRoot> root;
    try {
        root = BsonHelper2::Deserialize<fuzz::FzRoot>(std::span<const uint8_t>(data, size));
    } catch (const IOException&) {
    } catch (const FormatException&) {
    }
    // Kept out of the try above, whose handlers would take a failure to reread the writer's output
    // for a refused input. After a refusal root is null and the text half still runs.
    if (root) fuzz::CheckRoundTrip(*root);

    Ref<fuzz::FzRoot> fromText;
    try {
        // The length is passed so that a zero byte does not cut the text short. Only
        // FormatException counts as a refusal here; an IOException would escape.
        fromText = BsonHelper2::DeserializeFromJson<fuzz::FzRoot>(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const FormatException&) {
    }
    if (fromText) fuzz::CheckRoundTrip(*fromText);
    return 0;
}
