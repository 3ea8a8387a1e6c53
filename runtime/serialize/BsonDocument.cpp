#include "runtime/serialize/BsonDocument.h"

#include <bson/bson.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "runtime/serialize/BsonErrors.h"

namespace forge::bson {

const char* BsonTypeName(BsonType type) {
    switch (type) {
        case BsonType::Double: return "double";
        case BsonType::String: return "string";
        case BsonType::Document: return "document";
        case BsonType::Array: return "array";
        case BsonType::Binary: return "binary";
        case BsonType::Undefined: return "undefined";
        case BsonType::ObjectId: return "objectId";
        case BsonType::Boolean: return "bool";
        case BsonType::DateTime: return "date";
        case BsonType::Null: return "null";
        case BsonType::RegularExpression: return "regex";
        case BsonType::DBPointer: return "dbPointer";
        case BsonType::JavaScript: return "javascript";
        case BsonType::Symbol: return "symbol";
        case BsonType::JavaScriptWithScope: return "javascriptWithScope";
        case BsonType::Int32: return "int32";
        case BsonType::Timestamp: return "timestamp";
        case BsonType::Int64: return "int64";
        case BsonType::Decimal128: return "decimal128";
        case BsonType::MaxKey: return "maxKey";
        case BsonType::MinKey: return "minKey";
    }
    return "unknown";
}

// --- checking untrusted bytes -------------------------------------------------------------------------------
//
// Every read below stays inside the bytes it was given. Only the top-level length is compared with the end of
// the input: a document that announces more bytes than there are was cut short (the IO class); every other
// inconsistency lies inside bytes that are all there (the format class).

namespace {

int32_t ReadLe32(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

[[noreturn]] void Malformed(size_t offset, const std::string& what) {
    throw BsonFormatException("malformed BSON at byte " + std::to_string(offset) + ": " + what);
}

class Checker {
public:
    explicit Checker(const uint8_t* base) : base_(base) {}

    // The document at p, `length` bytes long (already known to lie inside its parent).
    void Document(const uint8_t* p, size_t length, int depth) {
        if (depth > kMaxDepth) Malformed(Offset(p), "documents nest deeper than " + std::to_string(kMaxDepth) + " levels");
        const uint8_t* end = p + length;
        if (end[-1] != 0) Malformed(Offset(end - 1), "the document does not end with its terminator");
        const uint8_t* q = p + 4;
        // The last byte is the terminator, so q never passes it: each element is checked to end before it.
        for (;;) {
            const uint8_t* typeByte = q;
            uint8_t type = *q++;
            if (type == 0) {
                if (q != end) Malformed(Offset(q - 1), "a terminator before the end of the document");
                return;
            }
            const uint8_t* limit = end - 1;  // value bytes must end before the terminator
            q = CString(q, limit, "element name", true);
            q = Value(type, typeByte, q, limit, depth);
        }
    }

private:
    size_t Offset(const uint8_t* p) const { return static_cast<size_t>(p - base_); }

    // A NUL-terminated name starting at p that ends before limit; returns the byte after its NUL.
    const uint8_t* CString(const uint8_t* p, const uint8_t* limit, const char* what, bool utf8) {
        const void* nul = std::memchr(p, 0, static_cast<size_t>(limit - p));
        if (!nul) Malformed(Offset(p), std::string(what) + " runs past the end of its document");
        auto* n = static_cast<const uint8_t*>(nul);
        if (utf8 && !bson_utf8_validate(reinterpret_cast<const char*>(p), static_cast<size_t>(n - p), false)) {
            Malformed(Offset(p), std::string(what) + " is not valid UTF-8");
        }
        return n + 1;
    }

    const uint8_t* Fixed(const uint8_t* p, const uint8_t* limit, size_t size) {
        if (static_cast<size_t>(limit - p) < size) Malformed(Offset(p), "a value runs past the end of its document");
        return p + size;
    }

    // A length-prefixed string (int32 length including its NUL, bytes, NUL).
    const uint8_t* String(const uint8_t* p, const uint8_t* limit, bool utf8) {
        Fixed(p, limit, 4);
        int32_t length = ReadLe32(p);
        if (length < 1) Malformed(Offset(p), "a string length below 1");
        if (static_cast<size_t>(length) > static_cast<size_t>(limit - p) - 4) {
            Malformed(Offset(p), "a string runs past the end of its document");
        }
        const uint8_t* text = p + 4;
        if (text[length - 1] != 0) Malformed(Offset(text + length - 1), "a string without its terminating NUL");
        if (utf8 && !bson_utf8_validate(reinterpret_cast<const char*>(text), static_cast<size_t>(length - 1), true)) {
            Malformed(Offset(text), "a string that is not valid UTF-8");
        }
        return text + length;
    }

    const uint8_t* Nested(const uint8_t* p, const uint8_t* limit, int depth) {
        Fixed(p, limit, 4);
        int32_t length = ReadLe32(p);
        if (length < 5) Malformed(Offset(p), "a nested document length below 5");
        if (static_cast<size_t>(length) > static_cast<size_t>(limit - p)) {
            Malformed(Offset(p), "a nested document runs past the end of its parent");
        }
        Document(p, static_cast<size_t>(length), depth + 1);
        return p + length;
    }

    const uint8_t* Value(uint8_t type, const uint8_t* typeByte, const uint8_t* p, const uint8_t* limit, int depth) {
        switch (static_cast<BsonType>(type)) {
            case BsonType::Double:
            case BsonType::DateTime:
            case BsonType::Timestamp:
            case BsonType::Int64: return Fixed(p, limit, 8);
            case BsonType::Int32: return Fixed(p, limit, 4);
            case BsonType::ObjectId: return Fixed(p, limit, 12);
            case BsonType::Decimal128: return Fixed(p, limit, 16);
            case BsonType::Undefined:
            case BsonType::Null:
            case BsonType::MaxKey:
            case BsonType::MinKey: return p;
            case BsonType::Boolean:
                Fixed(p, limit, 1);
                if (*p > 1) Malformed(Offset(p), "a bool that is neither 0 nor 1");
                return p + 1;
            case BsonType::String: return String(p, limit, true);
            case BsonType::JavaScript:
            case BsonType::Symbol: return String(p, limit, false);
            case BsonType::Document:
            case BsonType::Array: return Nested(p, limit, depth);
            case BsonType::Binary: {
                Fixed(p, limit, 5);
                int32_t length = ReadLe32(p);
                if (length < 0) Malformed(Offset(p), "a negative binary length");
                const uint8_t* end = Fixed(p + 5, limit, static_cast<size_t>(length));
                // The old binary subtype repeats its length inside; libbson refuses a mismatch.
                if (p[4] == 0x02 && (length < 4 || ReadLe32(p + 5) != length - 4)) {
                    Malformed(Offset(p), "an old-style binary with a wrong inner length");
                }
                return end;
            }
            case BsonType::RegularExpression:
                p = CString(p, limit, "regex pattern", false);
                return CString(p, limit, "regex options", false);
            case BsonType::DBPointer: return Fixed(String(p, limit, false), limit, 12);
            case BsonType::JavaScriptWithScope: {
                Fixed(p, limit, 4);
                int32_t total = ReadLe32(p);
                if (total < 14 || static_cast<size_t>(total) > static_cast<size_t>(limit - p)) {
                    Malformed(Offset(p), "a code-with-scope length out of range");
                }
                const uint8_t* end = p + total;
                const uint8_t* scope = String(p + 4, end, false);
                if (Nested(scope, end, depth) != end) Malformed(Offset(scope), "a code-with-scope length mismatch");
                return end;
            }
        }
        Malformed(Offset(typeByte), "unknown element type " + std::to_string(type));
    }

    const uint8_t* base_;
};

}  // namespace

void CheckDocument(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) {
        throw EndOfStreamException("the input ends after " + std::to_string(bytes.size()) +
                                   " bytes, inside the length of the document");
    }
    int32_t length = ReadLe32(bytes.data());
    if (length < 5) Malformed(0, "a document length of " + std::to_string(length));
    if (static_cast<size_t>(length) > bytes.size()) {
        throw EndOfStreamException("the document announces " + std::to_string(length) + " bytes but the input ends after " +
                                   std::to_string(bytes.size()));
    }
    if (static_cast<size_t>(length) < bytes.size()) {
        Malformed(static_cast<size_t>(length), std::to_string(bytes.size() - static_cast<size_t>(length)) +
                                                   " bytes follow the end of the document");
    }
    Checker(bytes.data()).Document(bytes.data(), bytes.size(), 1);
}

// --- writing ------------------------------------------------------------------------------------------------

// The document is laid out by hand, as libbson would lay it out: a save appends thousands of elements, and
// libbson's checks and growth steps on each append cost more than the bytes themselves. The rules it applies
// stay: a key holding a NUL byte, or a document past the BSON size limit, is refused.
// Each element is appended in one step: room for its header and value is made once, then filled in place.
struct WriteState {
    std::vector<std::string_view> path;  // keys of the open documents and arrays below the top
    // The document so far is the first `size` bytes of `out`, nested ones inside it; the rest is room to
    // grow.
    std::vector<uint8_t> out;
    size_t size = 0;

    // Room for `n` more bytes at the end of the document, to be filled by the caller.
    uint8_t* Append(size_t n) {
        if (out.size() - size < n) out.resize(std::max(out.size() * 2, size + n));
        uint8_t* at = out.data() + size;
        size += n;
        return at;
    }
};

namespace {

constexpr uint8_t kTypeDouble = 0x01;
constexpr uint8_t kTypeUtf8 = 0x02;
constexpr uint8_t kTypeDocument = 0x03;
constexpr uint8_t kTypeArray = 0x04;
constexpr uint8_t kTypeBool = 0x08;
constexpr uint8_t kTypeNull = 0x0A;
constexpr uint8_t kTypeInt32 = 0x10;
constexpr uint8_t kTypeInt64 = 0x12;

// Little-endian, as BSON stores every number.
template <typename U>
void PutLe(uint8_t* at, U value) {
    for (size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<uint8_t>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string BsonWriter::Path(std::string_view key) const {
    std::string out;
    for (std::string_view k : state_->path) {
        out.append(k);
        out += '.';
    }
    out.append(key);
    return out;
}

void BsonWriter::TooLarge(std::string_view key) const {
    throw BsonSerializationException("the document grows past the BSON size limit at " + Path(key));
}

uint8_t* BsonWriter::Begin(uint8_t type, std::string_view key, size_t valueSize, size_t closing) {
    if (!key.empty() && std::memchr(key.data(), '\0', key.size())) TooLarge(key);
    if (key.size() > kMaxDocumentBytes || valueSize > kMaxDocumentBytes - closing ||
        !FitsInDocument(state_->size, 2 + key.size() + valueSize + closing, static_cast<size_t>(depth_))) {
        TooLarge(key);
    }
    uint8_t* at = state_->Append(2 + key.size() + valueSize);
    at[0] = type;
    if (!key.empty()) std::memcpy(at + 1, key.data(), key.size());
    at[1 + key.size()] = 0;
    return at + 2 + key.size();
}

void BsonWriter::Int32(std::string_view key, int32_t value) {
    PutLe(Begin(kTypeInt32, key, 4), static_cast<uint32_t>(value));
}

void BsonWriter::Int64(std::string_view key, int64_t value) {
    PutLe(Begin(kTypeInt64, key, 8), static_cast<uint64_t>(value));
}

void BsonWriter::Double(std::string_view key, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutLe(Begin(kTypeDouble, key, 8), bits);
}

void BsonWriter::Bool(std::string_view key, bool value) {
    *Begin(kTypeBool, key, 1) = value ? 1 : 0;
}

void BsonWriter::String(std::string_view key, std::string_view value) {
    // The reader refuses text that is not UTF-8, so writing it would make a document that cannot be read.
    // Most saved text (class names, ids) is plain ASCII, which is UTF-8 as it stands.
    if (!IsAscii(value) && !bson_utf8_validate(value.data(), value.size(), true)) {
        throw BsonSerializationException("the text at " + Path(key) + " is not valid UTF-8");
    }
    if (value.size() > static_cast<size_t>(INT32_MAX) - 8) TooLarge(key);
    uint8_t* at = Begin(kTypeUtf8, key, 4 + value.size() + 1);
    PutLe(at, static_cast<uint32_t>(value.size() + 1));
    if (!value.empty()) std::memcpy(at + 4, value.data(), value.size());
    at[4 + value.size()] = 0;
}

void BsonWriter::Null(std::string_view key) { Begin(kTypeNull, key, 0); }

void BsonWriter::Document(std::string_view key, FunctionRef<void(BsonWriter&)> body) { Nested(key, false, body); }

void BsonWriter::Array(std::string_view key, FunctionRef<void(BsonWriter&)> body) { Nested(key, true, body); }

void BsonWriter::Nested(std::string_view key, bool array, FunctionRef<void(BsonWriter&)> body) {
    if (depth_ >= kMaxDepth) {
        throw BsonSerializationException("maximum serialization depth of " + std::to_string(kMaxDepth) +
                                         " exceeded at " + Path(key) +
                                         " (does the object lead back to itself?)");
    }
    // The child writes into the same buffer; after a failure below nothing closes it, and the whole
    // top-level document is thrown away by WriteDocument. The closing byte comes after the body but must fit
    // already, as an empty document would.
    Begin(array ? kTypeArray : kTypeDocument, key, 4, 1);
    const size_t start = state_->size - 4;
    state_->path.push_back(key);
    BsonWriter writer(depth_ + 1, state_);
    body(writer);
    state_->path.pop_back();
    *state_->Append(1) = 0;
    PutLe(state_->out.data() + start, static_cast<uint32_t>(state_->size - start));
}

std::string_view BsonWriter::NextKey() {
    const char* key = nullptr;
    size_t length = bson_uint32_to_string(nextIndex_++, &key, keyBuffer_, sizeof keyBuffer_);
    return {key, length};
}

std::vector<uint8_t> WriteDocument(FunctionRef<void(BsonWriter&)> body) {
    WriteState state;
    state.out.resize(size_t{1} << 12);
    state.Append(4);
    BsonWriter writer(1, &state);
    body(writer);
    *state.Append(1) = 0;
    PutLe(state.out.data(), static_cast<uint32_t>(state.size));
    state.out.resize(state.size);
    return std::move(state.out);
}

// --- reading ------------------------------------------------------------------------------------------------

namespace {

const bson_iter_t* Iter(const void* iter) { return static_cast<const bson_iter_t*>(iter); }

std::string Shown(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

}  // namespace

BsonType BsonValue::Type() const {
    return iter_ ? static_cast<BsonType>(bson_iter_type(Iter(iter_))) : BsonType::Document;
}

std::string_view BsonValue::Key() const {
    if (!iter_) return {};
    return {bson_iter_key(Iter(iter_)), bson_iter_key_len(Iter(iter_))};
}

std::string BsonValue::Path() const {
    if (!parent_) return iter_ ? std::string(Key()) : std::string("(top)");
    std::string up = parent_->parent_ ? parent_->Path() + "." : std::string();
    return up + std::string(Key());
}

void BsonValue::Fail(const std::string& message) const { throw BsonFormatException(Path() + ": " + message); }

void BsonValue::Mismatch(std::string_view expected) const {
    Fail("expected " + std::string(expected) + " but found " + BsonTypeName(Type()));
}

bool BsonValue::Bool() const {
    if (Type() != BsonType::Boolean) Mismatch("bool");
    return bson_iter_bool(Iter(iter_));
}

int32_t BsonValue::Int32() const {
    int64_t v;
    switch (Type()) {
        case BsonType::Int32: return bson_iter_int32(Iter(iter_));
        case BsonType::Int64: v = bson_iter_int64(Iter(iter_)); break;
        case BsonType::Double: {
            double d = bson_iter_double(Iter(iter_));
            if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::trunc(d)) Fail(Shown(d) + " does not fit an int32");
            return static_cast<int32_t>(d);
        }
        default: Mismatch("int32");
    }
    if (v < INT32_MIN || v > INT32_MAX) Fail(std::to_string(v) + " does not fit an int32");
    return static_cast<int32_t>(v);
}

int64_t BsonValue::Int64() const {
    switch (Type()) {
        case BsonType::Int64: return bson_iter_int64(Iter(iter_));
        case BsonType::Int32: return bson_iter_int32(Iter(iter_));
        case BsonType::Double: {
            double d = bson_iter_double(Iter(iter_));
            // 2^63 itself is out of range; every double below it converts exactly.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d)) {
                Fail(Shown(d) + " does not fit an int64");
            }
            return static_cast<int64_t>(d);
        }
        default: Mismatch("int64");
    }
}

double BsonValue::Double() const {
    switch (Type()) {
        case BsonType::Double: return bson_iter_double(Iter(iter_));
        case BsonType::Int32: return bson_iter_int32(Iter(iter_));
        case BsonType::Int64: return static_cast<double>(bson_iter_int64(Iter(iter_)));
        default: Mismatch("double");
    }
}

float BsonValue::Float() const {
    double d = Double();
    // Narrowing a finite double beyond the float range is undefined; infinities and NaN pass as they are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Fail(Shown(d) + " does not fit a float");
    return static_cast<float>(d);
}

std::string BsonValue::String() const {
    if (Type() != BsonType::String) Mismatch("string");
    uint32_t length = 0;
    const char* text = bson_iter_utf8(Iter(iter_), &length);
    return std::string(text, length);
}

void BsonValue::ForEach(FunctionRef<void(const BsonValue&)> visit) const {
    bson_iter_t child;
    if (!iter_) {
        if (!bson_iter_init_from_data(&child, root_.data(), root_.size())) Fail("not a document");
    } else {
        BsonType type = Type();
        if (type != BsonType::Document && type != BsonType::Array) Mismatch("document or array");
        if (!bson_iter_recurse(Iter(iter_), &child)) Fail("not a document");
    }
    while (bson_iter_next(&child)) {
        BsonValue element(&child, this);
        visit(element);
    }
    // The whole input was checked before reading, so this only guards against a disagreement with libbson.
    if (child.err_off != 0) Fail("corrupt element at offset " + std::to_string(child.err_off));
}

void ReadDocument(std::span<const uint8_t> bytes, FunctionRef<void(const BsonValue&)> read) {
    CheckDocument(bytes);
    BsonValue top(bytes);
    read(top);
}

// --- JSON ---------------------------------------------------------------------------------------------------

std::string DocumentToJson(std::span<const uint8_t> bytes, bool canonical) {
    bson_t doc;
    if (!bson_init_static(&doc, bytes.data(), bytes.size())) {
        throw BsonSerializationException("not a BSON document");
    }
    size_t length = 0;
    char* text = canonical ? bson_as_canonical_extended_json(&doc, &length)
                           : bson_as_relaxed_extended_json(&doc, &length);
    if (!text) throw BsonSerializationException("the document cannot be written as JSON");
    std::string out(text, length);
    bson_free(text);
    return out;
}

std::vector<uint8_t> DocumentFromJson(std::string_view json) {
    bson_error_t error;
    bson_t* doc = bson_new_from_json(reinterpret_cast<const uint8_t*>(json.data()), static_cast<ssize_t>(json.size()),
                                     &error);
    if (!doc) throw BsonFormatException(std::string("not a JSON document: ") + error.message);
    const uint8_t* data = bson_get_data(doc);
    std::vector<uint8_t> out(data, data + doc->len);
    bson_destroy(doc);
    return out;
}

}  // namespace forge::bson
