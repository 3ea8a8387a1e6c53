#pragma once
// The document layer under the class maps: a writer that appends elements to an open document or array,
// and a read-only view of one element of a document that has been checked whole before anything reads it.
// Both sit on libbson; nothing here includes its headers, so entity headers stay light.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace forge::bson {

// Documents and arrays nest at most this deep, the top-level document counting as the first level.
inline constexpr int kMaxDepth = 100;

enum class BsonType : uint8_t {
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    Undefined = 0x06,
    ObjectId = 0x07,
    Boolean = 0x08,
    DateTime = 0x09,
    Null = 0x0A,
    RegularExpression = 0x0B,
    DBPointer = 0x0C,
    JavaScript = 0x0D,
    Symbol = 0x0E,
    JavaScriptWithScope = 0x0F,
    Int32 = 0x10,
    Timestamp = 0x11,
    Int64 = 0x12,
    Decimal128 = 0x13,
    MaxKey = 0x7F,
    MinKey = 0xFF,
};

const char* BsonTypeName(BsonType type);

// A borrowed callable, for callbacks that do not outlive the call they are passed to.
template <typename Signature>
class FunctionRef;

template <typename R, typename... A>
class FunctionRef<R(A...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f) noexcept  // NOLINT: converts from any callable, like std::function
        : object_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
          }) {}
    R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

private:
    void* object_;
    R (*call_)(void*, A...);
};

struct WriteState;

// The largest document the writer makes: libbson's buffer grows by powers of two, and one past 2^30 would
// pass what its length field holds, so it refused anything larger, and the saves it wrote never were.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;

// Whether `appended` more bytes fit into a document of `written` bytes so far whose `openDocuments` (the top
// one included) still owe their closing byte.
constexpr bool FitsInDocument(std::size_t written, std::size_t appended, std::size_t openDocuments) {
    return written <= kMaxDocumentBytes && appended <= kMaxDocumentBytes - written &&
           openDocuments <= kMaxDocumentBytes - written - appended;
}

// Appends elements to one open document or array. Keys inside an array come from NextKey(). Opening a
// document or an array deeper than kMaxDepth throws BsonSerializationException; so does text that is not
// UTF-8 and a document that grows past what BSON can hold.
class BsonWriter {
public:
    void Int32(std::string_view key, int32_t value);
    void Int64(std::string_view key, int64_t value);
    void Double(std::string_view key, double value);
    void Bool(std::string_view key, bool value);
    void String(std::string_view key, std::string_view value);
    void Null(std::string_view key);
    // Opens a nested document or array under `key`, lets `body` fill it, and closes it.
    void Document(std::string_view key, FunctionRef<void(BsonWriter&)> body);
    void Array(std::string_view key, FunctionRef<void(BsonWriter&)> body);
    // The key of the next element of an array ("0", "1", ...); valid until the next call.
    std::string_view NextKey();

    int Depth() const { return depth_; }
    // Where the writer stands ("C.0.money"), for messages.
    std::string Path(std::string_view key) const;

private:
    friend std::vector<uint8_t> WriteDocument(FunctionRef<void(BsonWriter&)> body);
    explicit BsonWriter(int depth, WriteState* state) : depth_(depth), state_(state) {}
    void Nested(std::string_view key, bool array, FunctionRef<void(BsonWriter&)> body);
    // Appends the type and key of an element whose value takes `valueSize` bytes, and room for the value;
    // returns where the value goes. `closing` bytes more come after a nested body and must fit already.
    uint8_t* Begin(uint8_t type, std::string_view key, std::size_t valueSize, std::size_t closing = 0);
    [[noreturn]] void TooLarge(std::string_view key) const;

    int depth_;
    WriteState* state_;
    uint32_t nextIndex_ = 0;
    char keyBuffer_[16] = {};
};

// One element of a checked document (or the top-level document itself, whose key is empty). Views are made
// by ReadDocument and ForEach and live only during the callback that receives them.
class BsonValue {
public:
    BsonType Type() const;
    std::string_view Key() const;
    bool IsNull() const { return Type() == BsonType::Null; }
    // Where the element stands ("C.0.money"), for messages.
    std::string Path() const;

    // Typed reads. A number stored under another numeric type is accepted when it converts exactly (an int32
    // where an int64 is asked, a whole double where an int32 is asked); anything else throws
    // BsonFormatException naming the element and both types.
    bool Bool() const;
    int32_t Int32() const;
    int64_t Int64() const;
    double Double() const;
    float Float() const;
    std::string String() const;
    // The elements of a document or array, in document order; throws for any other type.
    void ForEach(FunctionRef<void(const BsonValue&)> visit) const;

    // Throws BsonFormatException: this element is not what its reader expected.
    [[noreturn]] void Mismatch(std::string_view expected) const;
    [[noreturn]] void Fail(const std::string& message) const;

private:
    friend void ReadDocument(std::span<const uint8_t> bytes, FunctionRef<void(const BsonValue&)> read);
    BsonValue(const void* iter, const BsonValue* parent) : iter_(iter), parent_(parent) {}
    BsonValue(std::span<const uint8_t> root) : root_(root) {}

    const void* iter_ = nullptr;  // the bson_iter_t at this element; null for the top-level document
    const BsonValue* parent_ = nullptr;
    std::span<const uint8_t> root_;
};

// A finished top-level document filled by `body`.
std::vector<uint8_t> WriteDocument(FunctionRef<void(BsonWriter&)> body);

// Checks the whole input (CheckDocument), then hands its top-level document to `read`.
void ReadDocument(std::span<const uint8_t> bytes, FunctionRef<void(const BsonValue&)> read);

// Checks that `bytes` hold exactly one well-formed document: every length, terminator, element type, string
// and nesting depth. Input that ends before the document's announced length (or before the length itself)
// throws EndOfStreamException; anything else that is wrong throws BsonFormatException.
void CheckDocument(std::span<const uint8_t> bytes);

// The extended JSON text of a checked document, relaxed or canonical.
std::string DocumentToJson(std::span<const uint8_t> bytes, bool canonical);
// The document of a JSON text (any extended JSON form); text that is not one throws BsonFormatException.
std::vector<uint8_t> DocumentFromJson(std::string_view json);

}  // namespace forge::bson
