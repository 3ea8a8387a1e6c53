/*
 * Holds the non-template half of the codec's entry points: the one-time set-up, the readers for a
 * class known only at run time, the range check and the failure log. Both runtime readers call
 * Init first and then go through ReadRuntimeType, JSON text being turned into a BSON document on
 * the way. The set-up's outcome is kept for the whole process.
 */
#include "runtime/serialize/BsonHelper.h"

#include <optional>
#include <set>

#include "runtime/core/Log.h"

namespace forge {

const JsonWriterSettings BsonHelper::defaultSettings{JsonOutputMode::RelaxedExtendedJson};

namespace {

std::set<std::type_index>& RegisteredStructs() {
    static std::set<std::type_index> structs;
    return structs;
}

Ref<Object> ReadRuntimeType(const TypeInfo& type, std::span<const uint8_t> bytes) {
    // Checked before the bytes are parsed, so an unsuitable class is reported as such even when
    // the input is bad too.
    if (!type.DerivesFrom(Object::StaticType())) {
        throw InvalidOperationException(type.fullName + " is not an Object class and has no class map");
    }
    std::optional<Ref<Object>> out;
    bson::ReadDocument(bytes, [&](const bson::BsonValue& doc) { out.emplace(bson::ReadObject(doc, type)); });
    return std::move(*out);
}

}  // namespace

void BsonHelper::Init() {
    static bool ran = false;
    static std::exception_ptr failure;
    if (ran) {
        if (failure) std::rethrow_exception(failure);
        return;
    }
    // Set before the work starts: a failed set-up is not tried again, since a second pass would
    // trip over structs already registered. Later calls rethrow the stored failure instead.
    ran = true;
    try {
        // Every class map skips elements that match no member and writes the relaxed JSON form by default;
        // both are built into the maps, so what remains is the struct encoders and the class maps themselves.
        RegisterStruct<eng::Vec2>();
        RegisterStruct<eng::Vec3>();
        RegisterStruct<eng::Vec4>();
        RegisterStruct<eng::Quat>();
        bson::BuildObjectClassMaps();
    } catch (...) {
        failure = std::current_exception();
        throw;
    }
}

void BsonHelper::RegisterStructType(const std::type_info& type) {
    // insert gives false in second when the type is already in the set, which is left unchanged.
    if (!RegisteredStructs().insert(type).second) {
        throw BsonSerializationException("a struct encoder is registered already for " + DemangledTypeName(type));
    }
}

std::string BsonHelper::JsonText(const std::vector<uint8_t>& bytes, const JsonWriterSettings& settings) {
    return bson::DocumentToJson(bytes, settings.OutputMode == JsonOutputMode::CanonicalExtendedJson);
}

std::span<const uint8_t> BsonHelper::Slice(std::span<const uint8_t> bytes, int index, int count) {
    if (index < 0) throw ArgumentOutOfRangeException("index", "Non-negative number required.");
    if (count < 0) throw ArgumentOutOfRangeException("count", "Non-negative number required.");
    // Both are non-negative here, so the widened sum cannot wrap as an int sum could. With 10
    // bytes, index 8 and count 3 give 11 and throw, while index 10 and count 0 pass as an empty
    // span.
    if (static_cast<size_t>(index) + static_cast<size_t>(count) > bytes.size()) {
        throw ArgumentOutOfRangeException("count", "The range lies outside the buffer.");
    }
    return bytes.subspan(static_cast<size_t>(index), static_cast<size_t>(count));
}

Ref<Object> BsonHelper::FromJson(const TypeInfo& type, const std::string& str) {
    Init();
    return ReadRuntimeType(type, bson::DocumentFromJson(str));
}

Ref<Object> BsonHelper::Deserialize(const TypeInfo& type, std::span<const uint8_t> bytes) {
    try {
        Init();
        return ReadRuntimeType(type, bytes);
    } catch (const std::exception&) {
        throw Exception("from bson error: " + type.shortName, std::current_exception());
    }
}

Ref<Object> BsonHelper::Deserialize(const TypeInfo& type, std::span<const uint8_t> bytes, int index, int count) {
    std::span<const uint8_t> slice;
    try {
        slice = Slice(bytes, index, count);
    } catch (const std::exception&) {
        throw Exception("from bson error: " + type.shortName, std::current_exception());
    }
    // Called outside the try, because this overload wraps its own failures and they would
    // otherwise be wrapped twice.
    return Deserialize(type, slice);
}

void BsonHelper2::LogFailure(const char* operation, const std::exception& e) {
    // Truncated input is an input/output error, as a stream that runs dry; the save loader's log tells the two
    // apart.
    bool io = dynamic_cast<const IOException*>(&e) != nullptr;
    Log::Error(std::string(operation) + (io ? " IO " : " ") + ExceptionText(e));
}

}  // namespace forge
