/*
 * Appends encoded values to one growing byte vector, in the forms TableReader decodes. Integers go
 * out as a lead byte whose high bits tell the width, with the remaining bytes big-endian; floats
 * are their raw bits in little-endian order; strings are a size and then their bytes.
 */
#include "config/TableWriter.h"

#include <bit>
#include <limits>

#include "runtime/core/Exception.h"

namespace forge {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint64_t v, int count) {
    // The cast keeps the low eight bits of each shift, so bits above `count` bytes, which the lead
    // byte already holds, drop out.
    for (int i = count - 1; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}

template <class Bits>
void PutLittleEndian(std::vector<std::uint8_t>& out, Bits bits) {
    for (std::size_t i = 0; i < sizeof(Bits); ++i) out.push_back(std::uint8_t(bits >> (8 * i)));
}

}  // namespace

void TableWriter::WriteInt(std::int32_t value) {
    // Unsigned, so a negative value compares as large and takes the five-byte form: -1 becomes F0
    // FF FF FF FF.
    auto v = std::uint32_t(value);
    if (v < 0x80) {
        bytes_.push_back(std::uint8_t(v));
    } else if (v < 0x4000) {
        // Here v >> 8 is below 0x40 and cannot disturb the width prefix: 300 gives 81 2C.
        bytes_.push_back(std::uint8_t(0x80 | (v >> 8)));
        PutBigEndian(bytes_, v, 1);
    } else if (v < 0x200000) {
        bytes_.push_back(std::uint8_t(0xC0 | (v >> 16)));
        PutBigEndian(bytes_, v, 2);
    } else if (v < 0x10000000) {
        bytes_.push_back(std::uint8_t(0xE0 | (v >> 24)));
        PutBigEndian(bytes_, v, 3);
    } else {
        bytes_.push_back(0xF0);
        PutBigEndian(bytes_, v, 4);
    }
}

void TableWriter::WriteLong(std::int64_t value) {
    // Negative values have the top bit set and take nine bytes, unlike the five of WriteInt.
    // ReadLong would turn an int-encoded -1 into 4294967295.
    auto v = std::uint64_t(value);
    if (v < 0x10000000) {
        WriteInt(std::int32_t(v));
    } else if (v < (std::uint64_t(1) << 35)) {
        bytes_.push_back(std::uint8_t(0xF0 | (v >> 32)));
        PutBigEndian(bytes_, v, 4);
    } else if (v < (std::uint64_t(1) << 42)) {
        bytes_.push_back(std::uint8_t(0xF8 | (v >> 40)));
        PutBigEndian(bytes_, v, 5);
    } else if (v < (std::uint64_t(1) << 49)) {
        bytes_.push_back(std::uint8_t(0xFC | (v >> 48)));
        PutBigEndian(bytes_, v, 6);
    } else if (v < (std::uint64_t(1) << 56)) {
        bytes_.push_back(0xFE);
        PutBigEndian(bytes_, v, 7);
    } else {
        bytes_.push_back(0xFF);
        PutBigEndian(bytes_, v, 8);
    }
}

void TableWriter::WriteFloat(float v) { PutLittleEndian(bytes_, std::bit_cast<std::uint32_t>(v)); }

void TableWriter::WriteDouble(double v) { PutLittleEndian(bytes_, std::bit_cast<std::uint64_t>(v)); }

void TableWriter::WriteBool(bool v) { bytes_.push_back(v ? 1 : 0); }

void TableWriter::WriteString(std::string_view s) {
    // Checked before anything is appended, so a refused string leaves the buffer as it was.
    if (s.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentException("A table string may hold at most 2147483647 bytes.");
    }
    WriteSize(std::int32_t(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void TableWriter::WriteFloat2(const float2& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
}

void TableWriter::WriteFloat3(const float3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

}  // namespace forge
