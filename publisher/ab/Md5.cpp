/*
 * Computes an MD5 digest, raw or as lowercase hex, from a padded copy of the input. The copy is
 * processed in blocks of 64 bytes, each updating four running words that become the digest.
 */
#include "publisher/ab/Md5.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace forge::kit {
namespace {

constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const std::array<uint32_t, 64>& Constants() {
    static const std::array<uint32_t, 64> k = [] {
        std::array<uint32_t, 64> made{};
        // The sine of a whole number of radians stays below 1 in size, so the scaled value fits 32
        // bits.
        for (int i = 0; i < 64; ++i)
            made[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
        return made;
    }();
    return k;
}

// Needs c from 1 to 31, because a shift by 32 is undefined; the shift table stays within 4 to 23.
uint32_t Rotl(uint32_t x, uint32_t c) {
    return (x << c) | (x >> (32 - c));
}

}  // namespace

std::array<uint8_t, 16> Md5(std::string_view bytes) {
    const auto& k = Constants();
    uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    std::vector<uint8_t> message(bytes.begin(), bytes.end());
    // Widened before multiplying, so the bit count does not wrap where size_t has 32 bits.
    const uint64_t bitLength = static_cast<uint64_t>(bytes.size()) * 8;
    // The marker byte is added even to a full block: 3 bytes pad to 64 in all, but 56 bytes need
    // 128, as the length no longer fits in the first block.
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    for (int i = 0; i < 8; ++i) message.push_back(static_cast<uint8_t>(bitLength >> (8 * i)));
    for (size_t chunk = 0; chunk < message.size(); chunk += 64) {
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            const uint8_t* p = &message[chunk + 4 * i];
            m[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
        uint32_t a = a0, b = b0, c = c0, d = d0;
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f, g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Unsigned arithmetic wraps modulo 2^32 here, as the algorithm requires. The sum must
            // be taken before a to d are shifted along.
            f += a + k[i] + m[g];
            a = d;
            d = c;
            c = b;
            b += Rotl(f, kShift[i]);
        }
        // Adding to the earlier state chains the blocks, so their order matters.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    std::array<uint8_t, 16> digest{};
    // Words are written low byte first: 0x67452301 would give 01 23 45 67.
    const uint32_t words[4] = {a0, b0, c0, d0};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) digest[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
    return digest;
}

// The high half of a byte comes first and leading zeros stay, so the text has 32 characters.
std::string Md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : Md5(bytes)) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace forge::kit
