#pragma once
// The game's random numbers. Each thread draws from its own generator, seeded unpredictably on its first draw;
// Seed fixes the calling thread's sequence (the --seed option, tests).

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "runtime/core/Exception.h"

namespace forge {

class RandomGenerator {
public:
    static void Seed(std::uint64_t seed);

    // Uniform in [lower, upper); `lower` when they are equal; lower > upper throws ArgumentOutOfRangeException.
    static int RandomNumber(int lower, int upper);
    // One of 0, 0.000001, ... 0.999999.
    static float RandFloat01();
    static bool RandomBool();
    // In [0, 2147483647).
    static int RandInt32();
    static std::uint32_t RandUInt32();
    // Two draws, the first as the high 32 bits; bits 63 and 31 are always 0.
    static std::int64_t RandInt64();
    static std::uint64_t RandUInt64();

    // A uniformly chosen element; an empty list throws ArgumentOutOfRangeException.
    template <typename T>
    static const T& RandomArray(std::span<const T> items) {
        std::size_t index = static_cast<std::size_t>(RandomNumber(0, static_cast<int>(items.size())));
        if (index >= items.size()) {
            throw ArgumentOutOfRangeException(
                "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
        }
        return items[index];
    }
    template <typename T>
    static const T& RandomArray(const std::vector<T>& items) {
        return RandomArray(std::span<const T>(items));
    }
    template <typename T, std::size_t N>
    static const T& RandomArray(const T (&items)[N]) {
        return RandomArray(std::span<const T>(items));
    }

    // Shuffles in place: for each position, swaps with a position drawn over the whole list. Fewer than two
    // elements: unchanged, no draw.
    template <typename T>
    static void BreakRank(std::vector<T>& list) {
        if (list.size() < 2) return;
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = Next(count);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

private:
    static int Next();           // [0, 2147483647)
    static int Next(int n);      // [0, n)
    static int Next(int a, int b);  // [a, b)
};

}  // namespace forge
