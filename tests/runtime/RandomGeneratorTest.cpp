/*
 * Checks the bounds of RandomGenerator's draws and that a seed repeats them. The generator's state
 * is static, so each test seeds it first, and a value depends on the draws made since then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {
namespace {

TEST(RandomGenerator, RangesAreHalfOpen) {
    RandomGenerator::Seed(7);
    // Equal bounds give that bound although a half-open range would be empty; reversed bounds
    // throw.
    EXPECT_EQ(RandomGenerator::RandomNumber(5, 5), 5);
    EXPECT_THROW(RandomGenerator::RandomNumber(3, 2), ArgumentOutOfRangeException);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(RandomGenerator::RandomNumber(0, 1), 0);
        seen.insert(RandomGenerator::RandomNumber(0, 10));
        float f = RandomGenerator::RandFloat01();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        EXPECT_LT(RandomGenerator::RandInt32(), 2147483647);
        // The top bit of both 32-bit halves stays clear, so a RandInt64 result is not negative.
        for (std::uint64_t v : {static_cast<std::uint64_t>(RandomGenerator::RandInt64()), RandomGenerator::RandUInt64()}) {
            EXPECT_EQ(v & (std::uint64_t{1} << 63), 0u);
            EXPECT_EQ(v & (std::uint64_t{1} << 31), 0u);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(RandomGenerator::RandomNumber(-2147483647 - 1, -2147483647 - 1), -2147483647 - 1);
    // The span here is 4294967295, which does not fit in an int, so computing it in int would
    // overflow.
    int wide = RandomGenerator::RandomNumber(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);
}

TEST(RandomGenerator, SeedFixesTheSequenceAndShortListsDrawNothing) {
    RandomGenerator::Seed(42);
    int a = RandomGenerator::RandInt32();
    int b = RandomGenerator::RandInt32();
    RandomGenerator::Seed(42);
    std::vector<int> one = {9}, none;
    // A draw made for either list would shift the sequence, and the next two values would no
    // longer match a and b.
    RandomGenerator::BreakRank(one);
    RandomGenerator::BreakRank(none);
    EXPECT_EQ(RandomGenerator::RandInt32(), a);
    EXPECT_EQ(RandomGenerator::RandInt32(), b);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(RandomGenerator::RandomArray(one), 9);

    std::vector<int> deck = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomGenerator::BreakRank(deck);
    // Sorting a copy shows that the shuffle neither lost nor repeated a card, whatever order it
    // chose.
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_THROW(RandomGenerator::RandomArray(none), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace forge
