#pragma once
// Bytes as hexadecimal or text, and little-endian integer writes. Ranges are checked: an offset or count
// outside the array throws ArgumentOutOfRangeException.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace forge {

class ByteHelper {
public:
    // Two uppercase digits ("X2").
    static std::string ToHex(std::uint8_t b);
    static std::string ToHex(std::span<const std::uint8_t> bytes);
    // Each byte formatted with `format` ("x2" for lowercase digits), concatenated.
    static std::string ToHex(std::span<const std::uint8_t> bytes, std::string_view format);
    static std::string ToHex(std::span<const std::uint8_t> bytes, int offset, int count);

    // Decoded as UTF-8 (the host's text encoding); invalid sequences become U+FFFD.
    static std::string ToStr(std::span<const std::uint8_t> bytes);
    static std::string ToStr(std::span<const std::uint8_t> bytes, int index, int count);
    static std::string Utf8ToStr(std::span<const std::uint8_t> bytes);
    static std::string Utf8ToStr(std::span<const std::uint8_t> bytes, int index, int count);

    // Least significant byte first.
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint8_t num);
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::int16_t num);
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint16_t num);
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::int32_t num);
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::uint32_t num);
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, std::int64_t num);
};

// Length of the well-formed UTF-8 sequence that starts at `at` (before the end of `bytes`), or the negated
// length of its maximal ill-formed prefix (at least 1) when it is not well formed: no overlong forms,
// surrogates or values past U+10FFFF.
int Utf8Sequence(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace forge
