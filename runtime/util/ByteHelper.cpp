#include "runtime/util/ByteHelper.h"

#include "runtime/core/Exception.h"
#include "runtime/util/CsFormat.h"

namespace forge {
namespace {

std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> bytes, int offset, int count) {
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
        throw ArgumentOutOfRangeException("count", "Index and count must refer to a location within the buffer.");
    }
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

template <typename U>
void WriteLittleEndian(std::span<std::uint8_t> bytes, int offset, U value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(U) > bytes.size()) {
        throw ArgumentOutOfRangeException("offset", "Index was outside the bounds of the array.");
    }
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Well-formed UTF-8 passes through; each maximal invalid subpart becomes U+FFFD.
std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int length = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j < static_cast<std::size_t>(length) && i + j < n; ++j) {
            std::uint8_t c = bytes[i + j];
            std::uint8_t lo = j == 1 ? low : 0x80, hi = j == 1 ? high : 0xBF;
            if (c < lo || c > hi) break;
        }
        if (j == static_cast<std::size_t>(length)) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), j);
        } else {
            out += kReplacement;
        }
        i += j;
    }
    return out;
}

}  // namespace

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
