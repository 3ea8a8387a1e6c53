/*
 * Turns byte spans into hexadecimal or UTF-8 text and writes integers into byte spans in
 * little-endian order. The overloads taking a range pass through Slice, which checks it before any
 * conversion starts, and the text overloads share DecodeUtf8, which walks the input by the signed
 * lengths from Utf8Sequence. The integer overloads share WriteLittleEndian, which checks the whole
 * width before storing a byte. No state is kept between calls.
 */
#include "runtime/util/ByteHelper.h"

#include "runtime/core/Exception.h"
#include "runtime/util/CsFormat.h"

namespace forge {
namespace {

std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> bytes, int offset, int count) {
    // The sign tests come first because a negative int cast to size_t becomes huge and the sum
    // could wrap: -1 and 1 would add up to 0. An offset equal to the size with a count of 0 passes
    // and gives an empty view.
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
        throw ArgumentOutOfRangeException("count", "Index and count must refer to a location within the buffer.");
    }
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

template <typename U>
void WriteLittleEndian(std::span<std::uint8_t> bytes, int offset, U value) {
    // Checked for the full width, so a failed write leaves the buffer untouched: four bytes at
    // offset 5 of an 8-byte buffer need 9 and throw.
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(U) > bytes.size()) {
        throw ArgumentOutOfRangeException("offset", "Index was outside the bounds of the array.");
    }
    // Shifting makes the result independent of the host's byte order: 0x11223344 is stored as 44
    // 33 22 11.
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Well-formed UTF-8 passes through; each maximal invalid subpart becomes U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    // Only a first guess: one invalid byte grows to the three bytes of the replacement, so the
    // string may still reallocate.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const int length = Utf8Sequence(bytes, i);
        if (length > 0) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), static_cast<std::size_t>(length));
        } else {
            out += kReplacement;
        }
        // The magnitude is at least 1, so the loop always advances. For E2 82 41 the length is -2:
        // one replacement is written, and 41 is then read afresh as "A".
        i += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    return out;
}

}  // namespace

// Returns the length of a well-formed sequence, or minus the number of bytes to replace as one
// unit. The caller must keep `at` below the size, since the first byte is read unchecked.
int Utf8Sequence(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint8_t* p = bytes.data() + at;
    const std::size_t n = bytes.size() - at;
    const std::uint8_t b = p[0];
    if (b < 0x80) return 1;
    int need;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        // Narrowing the second byte rules out overlong forms after E0 and F0, and values above
        // U+10FFFF after F4.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, or C0, C1 and F5 to FF, which cannot start a sequence.
        return -1;
    }
    for (int i = 1; i <= need; ++i) {
        // Input that ends early counts the bytes present: E2 82 at the end gives -2.
        if (std::size_t(i) >= n) return -i;
        const std::uint8_t c = p[i];
        // The offending byte is left out of the count, as it may start a sequence of its own.
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return -i;
    }
    return need + 1;
}

std::string ByteHelper::ToHex(std::uint8_t b) { return CsToString(b, "X2"); }

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes) { return ToHex(bytes, "X2"); }

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes, std::string_view format) {
    std::string out;
    for (std::uint8_t b : bytes) out += CsToString(b, format);
    return out;
}

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes, int offset, int count) {
    return ToHex(Slice(bytes, offset, count));
}

std::string ByteHelper::ToStr(std::span<const std::uint8_t> bytes) { return DecodeUtf8(bytes); }

std::string ByteHelper::ToStr(std::span<const std::uint8_t> bytes, int index, int count) {
    return DecodeUtf8(Slice(bytes, index, count));
}

std::string ByteHelper::Utf8ToStr(std::span<const std::uint8_t> bytes) { return DecodeUtf8(bytes); }

std::string ByteHelper::Utf8ToStr(std::span<const std::uint8_t> bytes, int index, int count) {
    return DecodeUtf8(Slice(bytes, index, count));
}

void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint8_t num) {
    WriteLittleEndian(bytes, offset, num);
}
void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::int16_t num) {
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    WriteLittleEndian(bytes, offset, static_cast<std::uint16_t>(num));
}
void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint16_t num) {
    WriteLittleEndian(bytes, offset, num);
}
void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::int32_t num) {
    WriteLittleEndian(bytes, offset, static_cast<std::uint32_t>(num));
}
void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint32_t num) {
    WriteLittleEndian(bytes, offset, num);
}
void ByteHelper::WriteTo(std::span<std::uint8_t> bytes, int offset, std::int64_t num) {
    WriteLittleEndian(bytes, offset, static_cast<std::uint64_t>(num));
}

}  // namespace forge
