/*
 * Draws random numbers from one Mersenne Twister per thread. Each public draw ends in Next(a, b),
 * the one place that takes values from the generator, so after Seed the results depend on the
 * order of calls on that thread.
 */
#include "runtime/util/RandomGenerator.h"

#include <random>

namespace forge {
namespace {

std::mt19937& Generator() {
    thread_local std::mt19937 generator = [] {
        std::random_device device;
        return std::mt19937(device());
    }();
    return generator;
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    // seed_seq keeps 32 bits of each value, so the seed goes in as two halves, low first:
    // 0x100000002 gives {2, 1}.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    Generator().seed(seq);
}

int RandomGenerator::Next() { return Next(0, 2147483647); }

int RandomGenerator::Next(int n) { return Next(0, n); }

int RandomGenerator::Next(int a, int b) {
    // An empty range returns a without a draw, so the sequence does not advance.
    if (a >= b) return a;
    std::uniform_int_distribution<std::int64_t> draw(a, static_cast<std::int64_t>(b) - 1);
    return static_cast<int>(draw(Generator()));
}

int RandomGenerator::RandomNumber(int lower, int upper) {
    if (lower > upper) throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
    return Next(lower, upper);
}

float RandomGenerator::RandFloat01() { return static_cast<float>(RandomNumber(0, 1000000)) / 1000000.0f; }

bool RandomGenerator::RandomBool() { return Next(2) == 0; }

int RandomGenerator::RandInt32() { return Next(); }

std::uint32_t RandomGenerator::RandUInt32() { return static_cast<std::uint32_t>(Next()); }

std::int64_t RandomGenerator::RandInt64() {
    // Separate statements fix which draw becomes the high half; inside one expression C++ leaves
    // the order of the two calls open.
    std::uint64_t high = RandUInt32();
    std::uint64_t low = RandUInt32();
    return static_cast<std::int64_t>(high << 32 | low);
}

std::uint64_t RandomGenerator::RandUInt64() {
    std::uint64_t high = static_cast<std::uint32_t>(RandInt32());
    std::uint64_t low = static_cast<std::uint32_t>(RandInt32());
    return high << 32 | low;
}

}  // namespace forge
