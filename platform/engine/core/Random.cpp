/*
 * Every number comes from one 64-bit state that each draw advances by a fixed step and then
 * scrambles, so a result depends only on the seed and on how many draws came before it.
 */
#include "platform/engine/core/Random.h"

#include <cmath>
#include <numbers>

namespace forge::eng {
namespace {

// splitmix64: small, fast, and the same on every platform.
uint64_t& State() {
    static uint64_t state = 0x853c49e6748fea9bull;
    return state;
}

uint64_t Next() {
    uint64_t z = (State() += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(uint64_t seed) { State() = seed; }

// Keeps the top 24 bits, as many as a float holds exactly: the largest result is
// 16777215/16777216, never rounded up to 1.
float Random::Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because the difference can exceed an int: -2000000000 to 2000000000 spans
    // 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    // The square root evens out the area: a quarter of the points land within radius 0.5, which
    // covers a quarter of the circle.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace forge::eng
