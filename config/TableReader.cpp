/*
 * Decodes the primitive values of a table file from a byte span through one moving index. Compact
 * integers tell their own width in the lead byte, floats are fixed-width little-endian, and
 * strings are a length followed by text that SanitizeUtf8 repairs. Bytes are consumed through
 * Take, which checks the bound before it moves the index. Reads made of several steps check the
 * whole size first or put the index back before they throw.
 */
#include "config/TableReader.h"

#include <bit>
#include <cstring>
#include <limits>

#include "runtime/util/ByteHelper.h"

namespace forge {
namespace {

// Bytes of the compact form that starts with `h`.
int IntFormWidth(std::uint8_t h) {
    if (h < 0x80) return 1;
    if (h < 0xC0) return 2;
    if (h < 0xE0) return 3;
    if (h < 0xF0) return 4;
    return 5;
}

// Agrees with IntFormWidth below 0xF0. From there on the int form ignores the low bits of the lead
// byte, while here they choose among widths 5 to 9.
int LongFormWidth(std::uint8_t h) {
    if (h < 0xF0) return IntFormWidth(h);
    if (h < 0xF8) return 5;
    if (h < 0xFC) return 6;
    if (h < 0xFE) return 7;
    if (h < 0xFF) return 8;
    return 9;
}

// Big-endian value of `count` bytes.
std::uint64_t BigEndian(const std::uint8_t* p, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
    return v;
}

template <class T>
T FromLittleEndian(const std::uint8_t* p) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // Starting from the last byte makes the result independent of the host's byte order: 00 00 80
    // 3F becomes 0x3F800000, which is 1.0f.
    Bits bits = 0;
    for (int i = int(sizeof(T)) - 1; i >= 0; --i) bits = (bits << 8) | p[i];
    return std::bit_cast<T>(bits);
}

}  // namespace

std::string SanitizeUtf8(std::span<const std::uint8_t> bytes) {
    // Copied in runs of well-formed text, each cut short by an ill-formed sequence that becomes U+FFFD.
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    std::string out;
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        // A positive result is the length of a well-formed sequence; otherwise its negation is the
        // number of bytes that one U+FFFD replaces.
        int len = Utf8Sequence(bytes, i);
        if (len > 0) {
            i += std::size_t(len);
            continue;
        }
        // `run` is 0 only until the first replacement, so this reserves once. The extra 2 covers
        // one bad byte growing to three.
        if (run == 0) out.reserve(bytes.size() + 2);
        out.append(text + run, i - run);
        out += "\xEF\xBF\xBD";
        i += std::size_t(-len);
        run = i;
    }
    // No replacement at all: the text as it is.
    if (run == 0) return std::string(text, bytes.size());
    out.append(text + run, bytes.size() - run);
    return out;
}

TableReader::TableReader(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner)
    : bytes_(bytes), owner_(std::move(owner)) {
    // The indices are signed 32-bit, so a larger size would not survive the cast below.
    if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        throw ArgumentException("A table file may hold at most 2147483647 bytes.");
    }
    writerIndex_ = std::int32_t(bytes.size());
}

const std::uint8_t* TableReader::Take(std::int32_t width) {
    // Comparing with the bytes left, rather than adding to the index, cannot overflow, and
    // throwing first leaves the index unmoved.
    if (width > Size()) throw TableFormatError();
    const std::uint8_t* p = bytes_.data() + readerIndex_;
    readerIndex_ += width;
    return p;
}

std::int32_t TableReader::ReadInt() {
    if (Size() < 1) throw TableFormatError();
    std::uint8_t h = bytes_[std::size_t(readerIndex_)];
    int width = IntFormWidth(h);
    // The lead byte was only peeked at, so it is p[0] and the payload starts at p[1]. For 81 2C
    // the result is (0x81 & 0x3F) << 8 | 0x2C = 300.
    const std::uint8_t* p = Take(width);
    std::uint32_t v;
    switch (width) {
        case 1: v = h; break;
        case 2: v = std::uint32_t(h & 0x3F) << 8 | p[1]; break;
        case 3: v = std::uint32_t(h & 0x1F) << 16 | std::uint32_t(BigEndian(p + 1, 2)); break;
        case 4: v = std::uint32_t(h & 0x0F) << 24 | std::uint32_t(BigEndian(p + 1, 3)); break;
        default: v = std::uint32_t(BigEndian(p + 1, 4)); break;
    }
    return std::int32_t(v);
}

std::int64_t TableReader::ReadLong() {
    if (Size() < 1) throw TableFormatError();
    std::uint8_t h = bytes_[std::size_t(readerIndex_)];
    int width = LongFormWidth(h);
    const std::uint8_t* p = Take(width);
    std::uint64_t v;
    switch (width) {
        case 1: v = h; break;
        case 2: v = std::uint64_t(h & 0x3F) << 8 | p[1]; break;
        case 3: v = std::uint64_t(h & 0x1F) << 16 | BigEndian(p + 1, 2); break;
        case 4: v = std::uint64_t(h & 0x0F) << 24 | BigEndian(p + 1, 3); break;
        // Lead bytes F0 to F7 lend three high bits to the 32 that follow: F1 00 00 00 00 is
        // 4294967296, where ReadInt would return 0.
        case 5: v = std::uint64_t(h & 0x07) << 32 | BigEndian(p + 1, 4); break;
        case 6: v = std::uint64_t(h & 0x03) << 40 | BigEndian(p + 1, 5); break;
        case 7: v = std::uint64_t(h & 0x01) << 48 | BigEndian(p + 1, 6); break;
        case 8: v = BigEndian(p + 1, 7); break;
        default: v = BigEndian(p + 1, 8); break;
    }
    return std::int64_t(v);
}

float TableReader::ReadFloat() { return FromLittleEndian<float>(Take(4)); }

double TableReader::ReadDouble() { return FromLittleEndian<double>(Take(8)); }

bool TableReader::ReadBool() { return *Take(1) != 0; }

std::string TableReader::ReadString() {
    std::int32_t start = readerIndex_;
    std::int32_t n = ReadSize();
    if (n <= 0) return {};
    if (n > Size()) {
        readerIndex_ = start;
        throw TableFormatError();
    }
    const std::uint8_t* p = Take(n);
    return SanitizeUtf8({p, std::size_t(n)});
}

float2 TableReader::ReadFloat2() {
    // Checked for both floats at once; otherwise a failure on y would leave x consumed.
    if (Size() < 8) throw TableFormatError();
    float2 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    return v;
}

float3 TableReader::ReadFloat3() {
    if (Size() < 12) throw TableFormatError();
    float3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return v;
}

std::int32_t TableReader::ReadCount() {
    std::int32_t start = readerIndex_;
    std::int32_t n = ReadSize();
    if (n < 0) {
        readerIndex_ = start;
        throw ArgumentException("Non-negative number required. (Parameter 'capacity')");
    }
    // The cut bounds what a caller may reserve, not what fits: a count of 100 with 24 bytes left
    // becomes 24, and reading float3 elements still throws at the third.
    return n < Size() ? n : Size();
}

void TableReader::Rewind(std::int32_t readerIndex) {
    // A negative index, or one ahead of the current position, is ignored without an error.
    if (readerIndex >= 0 && readerIndex <= readerIndex_) readerIndex_ = readerIndex;
}

}  // namespace forge
