/*
 * Checks hex formatting, little-endian writes into a caller-sized buffer, and UTF-8 decoding that
 * substitutes U+FFFD for malformed input instead of throwing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/util/ByteHelper.h"

namespace forge {
namespace {

TEST(ByteHelper, HexAndLittleEndianWrites) {
    const std::vector<std::uint8_t> bytes = {0x00, 0x0A, 0xFF, 0x7B};
    EXPECT_EQ(ByteHelper::ToHex(std::uint8_t{0xAB}), "AB");
    EXPECT_EQ(ByteHelper::ToHex(bytes), "000AFF7B");
    EXPECT_EQ(ByteHelper::ToHex(bytes, "x2"), "000aff7b");
    // The two numbers are a start index and a count: two bytes from index 1 are 0A and FF.
    EXPECT_EQ(ByteHelper::ToHex(bytes, 1, 2), "0AFF");
    EXPECT_THROW(ByteHelper::ToHex(bytes, 3, 2), ArgumentOutOfRangeException);

    // The 0xEE filler shows that each write touches only its own bytes.
    std::vector<std::uint8_t> out(12, 0xEE);
    ByteHelper::WriteTo(out, 0, std::int32_t{0x01020304});
    ByteHelper::WriteTo(out, 4, std::int16_t{-2});
    ByteHelper::WriteTo(out, 6, std::uint8_t{0x55});
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0x55, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Eight bytes from index 4 end exactly at index 11, the last one; from index 5 they would need
    // index 12.
    ByteHelper::WriteTo(out, 4, std::int64_t{-1});
    EXPECT_EQ(out[11], 0xFF);
    EXPECT_THROW(ByteHelper::WriteTo(out, 5, std::int64_t{1}), ArgumentOutOfRangeException);
}

TEST(ByteHelper, TextDecodingReplacesInvalidSequences) {
    auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(ByteHelper::Utf8ToStr(bytes("金币 ok")), "金币 ok");
    EXPECT_EQ(ByteHelper::ToStr(bytes("abc"), 1, 2), "bc");
    const std::string bad = "\xEF\xBF\xBD";
    // The literal is split because "\xFFb" would read b as a further hex digit.
    EXPECT_EQ(ByteHelper::Utf8ToStr(bytes("a\xFF" "b")), "a" + bad + "b");
    EXPECT_EQ(ByteHelper::Utf8ToStr(bytes("\xE9\x87")), bad) << "a cut-off character";
    EXPECT_EQ(ByteHelper::Utf8ToStr(bytes("\xED\xA0\x80")), bad + bad + bad) << "an encoded surrogate";
    EXPECT_EQ(ByteHelper::Utf8ToStr(bytes("\xC0\xAF")), bad + bad) << "an overlong form";
}

}  // namespace
}  // namespace forge
