// Damaged and hostile documents: every one must give a clear error of the right class (truncated input is the
// input/output class, everything else the format class), logged by the save file's reader, and none may crash
// (these run under AddressSanitizer too).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BsonFixture.h"

namespace forge::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Taking the left operand by value gives the function its own buffer to extend, so a chain such as
// Le32(n) + body + Bytes{0} leaves its named operands untouched and can reuse the same shared
// pieces in several documents.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shifting an unsigned copy fixes the byte order whatever the host's, and keeps negative numbers
// well defined: 335 gives 4f 01 00 00, and -1 gives ff four times.
Bytes Le32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}
// The low half goes first. For 2^40 the low half is 0 and the high half 256, which gives 00 00 00
// 00 00 01 00 00.
Bytes Le64(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    return Le32(static_cast<int32_t>(u)) + Le32(static_cast<int32_t>(u >> 32));
}
// Adds no NUL: El and Str append their own, and the case of a string without NUL relies on getting
// the bare characters.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// An element: type byte, name, NUL, value bytes.
Bytes El(uint8_t type, const std::string& key, const Bytes& value = {}) { return Bytes{type} + Text(key) + Bytes{0} + value; }
// A document of the given elements with its correct length.
Bytes Doc(const std::vector<Bytes>& elements) {
    // The elements are joined exactly as given, damaged ones included, so the outer length stays
    // right and the fault under test is the only one. For arrays the caller has to supply the keys
    // "0", "1" and so on.
    Bytes body;
    for (const Bytes& e : elements) body = body + e;
    // The 5 is the four length bytes plus the closing zero, both of which the length counts;
    // Doc({}) is therefore 05 00 00 00 00.
    return Le32(static_cast<int32_t>(body.size() + 5)) + body + Bytes{0};
}
// The length counts the closing NUL but not its own four bytes: "abc" is 04 00 00 00, the three
// letters, then 00.
Bytes Str(const std::string& s) { return Le32(static_cast<int32_t>(s.size() + 1)) + Text(s) + Bytes{0}; }
Bytes Double(double d) {
    Bytes b(8);
    // Copies the host's representation, which is what BSON stores on a little-endian machine with
    // 64-bit IEEE doubles.
    std::memcpy(b.data(), &d, 8);
    return b;
}

// Documents nested `depth` levels deep, the top one counting as the first.
Bytes Nested(int depth) {
    // Built from the inside out, since each outer length needs the finished inner bytes. Nested(1)
    // is the empty document and Nested(3) is {a: {a: {}}}; each further level adds 8 bytes, 3 for
    // the element's type and name and 5 for its document.
    Bytes inner = Doc({});
    for (int i = 1; i < depth; ++i) inner = Doc({El(0x03, "a", inner)});
    return inner;
}

// IO means the input ends before the top document's stated length is reached. A value cut short
// inside a document whose bytes are all present is Format, like every other fault.
enum class Class { IO, Format };

// `name` is passed on as the trace text, so it is what identifies the row when a check fails.
struct Case {
    const char* name;
    Bytes bytes;
    Class expected;
};

class BsonMalformedInputTest : public BsonTest {
protected:
    // Reads `bytes` as the save file does and checks the error class, the exception type and the log line.
    void ExpectFailure(const std::string& name, const Bytes& bytes, Class expected) {
        SCOPED_TRACE(name);
        // Every call within a test shares one log, so it is emptied first; otherwise the count of
        // exactly one error below would include earlier cases.
        log_.Clear();
        bool io = false;
        try {
            BsonHelper2::Deserialize<BtSave>(bytes);
            ADD_FAILURE() << "read without error";
            // Without an exception there is no class or log line to compare, so the remaining
            // checks are skipped.
            return;
        } catch (const EndOfStreamException&) {
            io = true;
        } catch (const BsonFormatException&) {
        } catch (const std::exception& e) {
            // An exception of some third type fails here with its text, and the return keeps it
            // from being judged as a Format error, which is what `io` being false would mean
            // below.
            ADD_FAILURE() << "unexpected error " << ExceptionText(e);
            return;
        }
        EXPECT_EQ(io, expected == Class::IO);
        // The assertion guards the index below. As it only returns from this helper, a loop over
        // many cases still goes on to the next one.
        ASSERT_EQ(log_.Errors().size(), 1u);
        const std::string prefix = expected == Class::IO ? "BsonHelper2.Deserialize IO System.IO.EndOfStreamException: "
                                                         : "BsonHelper2.Deserialize Forge.BsonFormatException: ";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the message is left free.
        EXPECT_EQ(log_.Errors()[0].rfind(prefix, 0), 0u) << log_.Errors()[0];
    }
};

TEST_F(BsonMalformedInputTest, EveryTruncationOfAValidDocumentIsAnInputOutputError) {
    const Bytes whole = SaveDocument();
    // Runs from 0 to 334 bytes, leaving out the whole document. Below 4 bytes even the length is
    // incomplete; from 4 on, the prefix still says 335 and promises more than is there.
    for (size_t n = 0; n < whole.size(); ++n) {
        ExpectFailure("first " + std::to_string(n) + " bytes", Bytes(whole.begin(), whole.begin() + n), Class::IO);
    }
}

TEST_F(BsonMalformedInputTest, MalformedDocumentsGiveTheirErrorClass) {
    const Bytes whole = SaveDocument();
    // Overwrites bytes in place and keeps the size, so `at` plus the size of `with` must stay
    // within the document.
    auto patched = [&](size_t at, const Bytes& with) {
        Bytes b = whole;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // The top document needs no "_t", because the reader is given BtSave as the declared class.
    auto save = [](const std::vector<Bytes>& elements) { return Doc(elements); };
    // The length of 5 is correct, but the last byte is 1 where the closing zero belongs.
    Bytes noTerminator = Le32(5) + Bytes{1};
    // These two are valid on their own; the duplicate cases at the end of the table put each into
    // one set twice.
    Bytes wallet = Doc({El(0x02, "_t", Str("BtWallet"))});
    Bytes line = Doc({El(0x02, "_t", Str("BtForgeLine")), El(0x12, "_id", Le64(3))});

    // Only the outermost length running past the input is IO: a nested length of 200 inside a
    // complete parent is Format. A stated length of 100 with all 335 bytes present is Format too,
    // whereas the same save cut to 100 bytes is IO. In the case of a name without NUL, the only
    // zero after "abc" is the document's own terminator. BtSave is refused as a saved child
    // because it lacks ISerializeToEntity, which BtLine and BtWallet have.
    const std::vector<Case> cases = {
        // lengths
        {"length below 5", Le32(4), Class::Format},
        {"negative length", Le32(-1) + whole, Class::Format},
        {"length past the end of the input", patched(0, Le32(0x7fffffff)), Class::IO},
        {"bytes after the document", whole + Bytes{0}, Class::Format},
        {"length inside the elements", patched(0, Le32(100)), Class::Format},
        {"nested length past its parent", save({El(0x03, "slot", Le32(200) + Bytes(10, 0))}), Class::Format},
        {"nested length below 5", save({El(0x03, "slot", Le32(4) + Bytes{0})}), Class::Format},
        {"array length past its parent", save({El(0x04, "unlocked", Le32(50) + Bytes{0})}), Class::Format},
        // terminators and strings
        {"missing terminator", patched(whole.size() - 1, {1}), Class::Format},
        {"nested document without terminator", save({El(0x03, "slot", noTerminator)}), Class::Format},
        {"terminator before the end", Le32(7) + Bytes{0, 0, 0}, Class::Format},
        {"element name without NUL", Le32(9) + Bytes{0x0A, 'a', 'b', 'c', 0}, Class::Format},
        {"string without NUL", save({El(0x02, "name", Le32(3) + Text("abc"))}), Class::Format},
        {"string length 0", save({El(0x02, "name", Le32(0))}), Class::Format},
        {"string length past its document", save({El(0x02, "name", Le32(1000) + Text("ab") + Bytes{0})}),
         Class::Format},
        {"string that is not UTF-8", save({El(0x02, "name", Str("\xc3\x28"))}), Class::Format},
        {"element name that is not UTF-8", save({El(0x10, "\xff", Le32(1))}), Class::Format},
        // element types
        {"unknown element type", save({El(0x20, "level", Le32(1))}), Class::Format},
        {"bool that is neither 0 nor 1", save({El(0x08, "isFirst", {2})}), Class::Format},
        {"int32 cut short", save({El(0x10, "level", {1, 0})}), Class::Format},
        {"nesting 101 deep", Nested(101), Class::Format},
        // documents that do not fit the class
        {"unknown _t", save({El(0x04, "C", Doc({El(0x03, "0", Doc({El(0x02, "_t", Str("BtNoSuchClass"))}))}))}),
         Class::Format},
        {"saved entity without _t", save({El(0x04, "Children", Doc({El(0x03, "0", Doc({}))}))}), Class::Format},
        {"_t of a class that cannot be made", save({El(0x04, "C", Doc({El(0x03, "0", Doc({El(0x02, "_t", Str("Scene"))}))}))}),
         Class::Format},
        {"_t that is not text", Doc({El(0x10, "_t", Le32(1))}), Class::Format},
        {"_t of another class at the top", Doc({El(0x02, "_t", Str("BtWallet"))}), Class::Format},
        {"null in a saved set", save({El(0x04, "C", Doc({El(0x0A, "0")}))}), Class::Format},
        {"saved set that is not an array", save({El(0x10, "Children", Le32(1))}), Class::Format},
        {"text where an int32 belongs", save({El(0x02, "level", Str("3"))}), Class::Format},
        {"int64 beyond int32", save({El(0x12, "level", Le64(int64_t{1} << 40))}), Class::Format},
        {"fraction where an int64 belongs", save({El(0x01, "lastLoginTime", Double(1.5))}), Class::Format},
        {"double beyond a float", save({El(0x01, "speed", Double(1e300))}), Class::Format},
        {"int32 where a bool belongs", save({El(0x10, "isFirst", Le32(1))}), Class::Format},
        {"document where an array belongs", save({El(0x03, "unlocked", Doc({}))}), Class::Format},
        {"text where a record belongs", save({El(0x02, "slot", Str("x"))}), Class::Format},
        {"wrong type inside a record", save({El(0x03, "slot", Doc({El(0x08, "configId", {1})}))}), Class::Format},
        {"wrong type inside a saved child", save({El(0x04, "Children", Doc({El(0x03, "0", Doc({El(0x02, "_t", Str("BtForgeLine")), El(0x02, "busy", Str("y"))}))}))}),
         Class::Format},
        {"number where a saved entity belongs", save({El(0x04, "C", Doc({El(0x10, "0", Le32(1))}))}), Class::Format},
        {"saved set of a class not saved with its parent", save({El(0x04, "Children", Doc({El(0x03, "0", Doc({El(0x02, "_t", Str("BtSave"))}))}))}),
         Class::Format},
        {"two saved components of one class", save({El(0x04, "C", Doc({El(0x03, "0", wallet), El(0x03, "1", wallet)}))}),
         Class::Format},
        {"two saved children with one Id", save({El(0x04, "Children", Doc({El(0x03, "0", line), El(0x03, "1", line)}))}),
         Class::Format},
    };
    for (const Case& c : cases) ExpectFailure(c.name, c.bytes, c.expected);
}

// Each unknown element must be skipped by its exact size, or the reader would lose its place
// before "level". The old binary's length of 6 covers an inner length and 2 data bytes. The scoped
// code's length counts itself: 4, plus 8 for the string "f()", plus 5 for the empty scope, makes
// 17.
TEST_F(BsonMalformedInputTest, DocumentsUpToTheDepthLimitAndOfEveryElementTypeAreRead) {
    // Elements the class does not know are skipped whatever their type, as deep as the limit allows.
    Bytes others = Doc({
        El(0x05, "binary", Le32(2) + Bytes{0x00, 1, 2}),
        El(0x05, "oldBinary", Le32(6) + Bytes{0x02} + Le32(2) + Bytes{1, 2}),
        El(0x06, "undefined"),
        El(0x07, "objectId", Bytes(12, 7)),
        El(0x09, "date", Le64(1)),
        El(0x0B, "regex", Text("a*") + Bytes{0} + Text("i") + Bytes{0}),
        El(0x0C, "pointer", Str("ns") + Bytes(12, 1)),
        El(0x0D, "code", Str("f()")),
        El(0x0E, "symbol", Str("s")),
        El(0x0F, "scoped", Le32(4 + 8 + 5) + Str("f()") + Doc({})),
        El(0x11, "timestamp", Le64(2)),
        El(0x13, "decimal", Bytes(16, 0)),
        El(0x7F, "max"),
        El(0xFF, "min"),
        El(0x10, "level", Le32(42)),
        El(0x03, "deep", Nested(99)),
    });
    // Nested(99) sits one level below the top document, so its innermost level is the 100th, the
    // deepest accepted; the malformed table has 101 refused.
    Ref<BtSave> save = BsonHelper2::Deserialize<BtSave>(others);
    // "level" comes after the other unknown types, so 42 shows that the reader was still aligned
    // when it got there.
    EXPECT_EQ(save->level, 42);
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace forge::test
