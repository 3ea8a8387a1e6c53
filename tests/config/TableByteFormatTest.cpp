/*
 * Pins the byte format of the tables value by value, through TableReader, TableWriter and the
 * FieldCodec of lists and maps. One table of cases pairs values with bytes and is run in both
 * directions; a second holds inputs that must fail. ReadAs and Write pick the typed call from the
 * alternative held in a variant, so a new case needs only a new line. The failure test also holds
 * the reader to a rule: a failed read leaves the read index where it started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "config/FieldTypes.h"
#include "config/RecordOps.h"
#include "config/TableReader.h"
#include "config/TableWriter.h"

namespace forge {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives 64-bit values a type of their own in the variant, so that a case states whether the int or
// the long encoding is meant.
struct Long {
    std::int64_t v;
    bool operator==(const Long&) const = default;
};
using Value = std::variant<std::int32_t, Long, float, double, bool, std::string>;

struct ByteCase {
    const char* name;
    Value value;
    Bytes bytes;
    bool writerForm;  // the writer produces exactly these bytes
};

// Only the alternative held by `like` matters here; its value is ignored. The reader is held by
// reference, so the caller sees the index move.
Value ReadAs(const Value& like, TableReader& r) {
    struct {
        TableReader& r;
        Value operator()(std::int32_t) { return r.ReadInt(); }
        Value operator()(Long) { return Long{r.ReadLong()}; }
        Value operator()(float) { return r.ReadFloat(); }
        Value operator()(double) { return r.ReadDouble(); }
        Value operator()(bool) { return r.ReadBool(); }
        // The cases with bad UTF-8 expect U+FFFD, the bytes EF BF BD, in place of what cannot be
        // decoded. The cut sequence E4 B8 gives one such character, not two.
        Value operator()(const std::string&) { return r.ReadString(); }
    } read{r};
    return std::visit(read, like);
}

Bytes Write(const Value& v) {
    TableWriter w;
    struct {
        TableWriter& w;
        void operator()(std::int32_t x) { w.WriteInt(x); }
        void operator()(Long x) { w.WriteLong(x.v); }
        void operator()(float x) { w.WriteFloat(x); }
        void operator()(double x) { w.WriteDouble(x); }
        void operator()(bool x) { w.WriteBool(x); }
        void operator()(const std::string& x) { w.WriteString(x); }
    } write{w};
    std::visit(write, v);
    return w.Bytes();
}

const std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
const std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The leading one bits of the first byte give the length, and the bits left over are the top of
// the value, with high bytes first. So 300, or 0x012C, is 0x81 0x2C, and 70000, or 0x011170, is
// 0xC1 0x11 0x70. Negative ints have their top bits set and take five bytes. Longs go on to nine:
// 2^35 - 1 still fits five, as 0xF7 carries three bits. Floats and doubles are stored low byte
// first instead. Lines marked false hold bytes the reader accepts but the writer does not produce,
// such as 0x80 0x05 for 5.
const ByteCase kCases[] = {
    {"int 0", 0, {0x00}, true},
    {"int 127", 127, {0x7F}, true},
    {"int 128", 128, {0x80, 0x80}, true},
    {"int 300", 300, {0x81, 0x2C}, true},
    {"int 0x3FFF", 0x3FFF, {0xBF, 0xFF}, true},
    {"int 70000", 70000, {0xC1, 0x11, 0x70}, true},
    {"int 0x1FFFFF", 0x1FFFFF, {0xDF, 0xFF, 0xFF}, true},
    {"int 0x0FFFFFFF", 0x0FFFFFFF, {0xEF, 0xFF, 0xFF, 0xFF}, true},
    {"int 0x10000000", 0x10000000, {0xF0, 0x10, 0x00, 0x00, 0x00}, true},
    {"int -1", -1, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}, true},
    {"int max", kIntMax, {0xF0, 0x7F, 0xFF, 0xFF, 0xFF}, true},
    {"int min", kIntMin, {0xF0, 0x80, 0x00, 0x00, 0x00}, true},
    {"int longer form than needed", 5, {0x80, 0x05}, false},
    {"int five-byte form ignores the low nibble", 5, {0xFA, 0x00, 0x00, 0x00, 0x05}, false},
    {"long 0", Long{0}, {0x00}, true},
    {"long 2^28", Long{1ll << 28}, {0xF0, 0x10, 0x00, 0x00, 0x00}, true},
    {"long 2^35 - 1", Long{(1ll << 35) - 1}, {0xF7, 0xFF, 0xFF, 0xFF, 0xFF}, true},
    {"long 2^40", Long{1ll << 40}, {0xF9, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"long 2^48", Long{1ll << 48}, {0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"long 2^55", Long{1ll << 55}, {0xFE, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"long 2^56", Long{1ll << 56}, {0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
    {"long -1", Long{-1}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},
    {"long 5-byte form uses three bits of h", Long{(5ll << 32) | 1}, {0xF5, 0x00, 0x00, 0x00, 0x01}, true},
    {"float 1", 1.0f, {0x00, 0x00, 0x80, 0x3F}, true},
    {"float -2.5", -2.5f, {0x00, 0x00, 0x20, 0xC0}, true},
    {"double 1", 1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}, true},
    {"bool false", false, {0x00}, true},
    {"bool true", true, {0x01}, true},
    {"bool any non-zero byte is true", true, {0x02}, false},
    {"string empty", std::string(), {0x00}, true},
    {"string negative count is empty", std::string(), {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}, false},
    {"string ascii", std::string("ab"), {0x02, 'a', 'b'}, true},
    {"string utf-8", std::string("\xE4\xB8\x96"), {0x03, 0xE4, 0xB8, 0x96}, true},
    {"string malformed utf-8 is replaced", std::string("a\xEF\xBF\xBD" "b"), {0x03, 'a', 0xFF, 'b'}, false},
    {"string truncated sequence is replaced", std::string("\xEF\xBF\xBD"), {0x02, 0xE4, 0xB8}, false},
    {"string keeps the text around each replacement",
     std::string("\xEF\xBF\xBD" "a\xE4\xB8\x96\xEF\xBF\xBD" "b\xEF\xBF\xBD"),
     {0x08, 0x80, 'a', 0xE4, 0xB8, 0x96, 0xC0, 'b', 0xF5}, false},
};

TEST(TableByteFormat, EveryValueReadsFromItsBytesAndWritesItsShortestForm) {
    for (const ByteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.bytes;
        // 0x7E is a whole one-byte int, so it can be read back below as proof that the index
        // stopped at the right place.
        file.push_back(0x7E);  // a following field must stay unread
        TableReader r(file);
        EXPECT_EQ(ReadAs(c.value, r), c.value);
        EXPECT_EQ(r.ReaderIndex(), std::int32_t(c.bytes.size()));
        EXPECT_EQ(r.ReadInt(), 0x7E);
        // Longer int forms, odd bool bytes and broken text are skipped here, since the writer
        // gives a different encoding for the same value.
        if (c.writerForm) {
            EXPECT_EQ(Write(c.value), c.bytes);
        }
    }
}

struct FailCase {
    const char* name;
    Bytes bytes;
    // Makes the one read under test; the values it fills are thrown away.
    std::function<void(TableReader&)> read;
    bool invalidArgument;  // else a TableFormatError
};

// Short input gives a TableFormatError. Input that is long enough but makes no sense, such as a
// count of -1 or a key given twice, gives an ArgumentException. Where a first byte announces a
// length, the bytes stop one short of it: 0xF0 announces five and four are there.
const FailCase kFailures[] = {
    {"int from nothing", {}, [](TableReader& r) { r.ReadInt(); }, false},
    {"row count 0xC1 0x11 needs three bytes", {0xC1, 0x11}, [](TableReader& r) { r.ReadSize(); }, false},
    {"five-byte int with four bytes", {0xF0, 0, 0, 0}, [](TableReader& r) { r.ReadInt(); }, false},
    {"nine-byte long with eight bytes", {0xFF, 0, 0, 0, 0, 0, 0, 0}, [](TableReader& r) { r.ReadLong(); }, false},
    {"float with three bytes", {1, 2, 3}, [](TableReader& r) { r.ReadFloat(); }, false},
    {"double with seven bytes", {1, 2, 3, 4, 5, 6, 7}, [](TableReader& r) { r.ReadDouble(); }, false},
    {"bool from nothing", {}, [](TableReader& r) { r.ReadBool(); }, false},
    {"float3 with eleven bytes", Bytes(11, 0), [](TableReader& r) { r.ReadFloat3(); }, false},
    {"string longer than the file", {0x05, 'a', 'b'}, [](TableReader& r) { r.ReadString(); }, false},
    {"list with a negative count",
     {0xF0, 0xFF, 0xFF, 0xFF, 0xFF},
     [](TableReader& r) {
         IntList v;
         FieldCodec<IntList>::Read(r, v);
     },
     true},
    {"list whose last element is cut",
     {0x02, 0x01, 0x81},
     [](TableReader& r) {
         // The count 2 and the element 1 read well; then 0x81 opens a two-byte int with nothing
         // behind it.
         IntList v;
         FieldCodec<IntList>::Read(r, v);
     },
     false},
    {"map with a repeated key",
     {0x02, 0x01, 0, 0, 0, 0, 0x01, 0, 0, 0, 0},
     [](TableReader& r) {
         // Two complete pairs, both with key 1, so only the repeated key can cause the failure.
         IntFloatMap v;
         FieldCodec<IntFloatMap>::Read(r, v);
     },
     true},
};

TEST(TableByteFormat, AFailedReadThrowsAndLeavesTheReadIndexInPlace) {
    for (const FailCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        TableReader r(c.bytes);
        if (c.invalidArgument) {
            EXPECT_THROW(c.read(r), ArgumentException);
        } else {
            try {
                c.read(r);
                // Reached only when the read returns normally. An exception of another type is not
                // caught here and fails the test through the framework.
                ADD_FAILURE() << "no failure";
            } catch (const TableFormatError& e) {
                EXPECT_STREQ(e.what(), "");
            }
        }
        // Holds for lists and maps too, where the count and some elements were already consumed
        // before the failure.
        EXPECT_EQ(r.ReaderIndex(), 0);
        EXPECT_EQ(r.Size(), std::int32_t(c.bytes.size()));
    }
}

TEST(TableByteFormat, ListCountIsCutToTheBytesLeft) {
    // The count says ten but three bytes remain. An int takes at least one byte, so no more than
    // three elements can follow, and the list ends with three.
    Bytes file = {0x0A, 0x01, 0x02, 0x03};
    TableReader r(file);
    IntList v;
    FieldCodec<IntList>::Read(r, v);
    EXPECT_EQ(v, (IntList{1, 2, 3}));
    EXPECT_THROW(r.ReadInt(), TableFormatError);

    Bytes map = {0x05, 0x07, 0x00, 0x00, 0x80, 0x3F};  // says 5 pairs, holds one
    TableReader m(map);
    IntFloatMap parsed;
    // Five bytes remain after the count, so cutting the count to them still leaves five pairs. The
    // first pair, 7 and 1.0f, uses up all five bytes, and the second finds none.
    EXPECT_THROW(FieldCodec<IntFloatMap>::Read(m, parsed), TableFormatError);
}

TEST(TableByteFormat, MapKeepsFilePairsInOrderAndRoundTrips) {
    IntFloatMap map;
    map.Insert(9, 0.5f);
    map.Insert(2, 0.25f);
    TableWriter w;
    FieldCodec<IntFloatMap>::Write(w, map);
    // Key 9 stays ahead of key 2, so the map keeps insertion order and does not sort. The values
    // are 0.5f as 00 00 00 3F and 0.25f as 00 00 80 3E.
    EXPECT_EQ(w.Bytes(), (Bytes{0x02, 0x09, 0, 0, 0, 0x3F, 0x02, 0, 0, 0x80, 0x3E}));
    TableReader r(w.Bytes());
    IntFloatMap back;
    FieldCodec<IntFloatMap>::Read(r, back);
    EXPECT_EQ(back, map);
    ASSERT_NE(back.Find(2), nullptr);
    EXPECT_EQ(*back.Find(2), 0.25f);
    EXPECT_EQ(back.Find(3), nullptr);
    EXPECT_EQ(back.begin()->first, 9);
}

TEST(TableByteFormat, ShortestNumberText) {
    // The shortest text that reads back as the same float: widened to double, 4.99f is not exactly
    // 4.99 and would print a long tail of digits.
    EXPECT_EQ(FormatShortest(4.99f), "4.99");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    EXPECT_EQ(FormatShortest(std::nanf("")), "NaN");
    EXPECT_EQ(FormatShortest(-INFINITY), "-Infinity");
}

}  // namespace
}  // namespace forge
