/*
 * Each specialisation flattens a value into kSize doubles and rebuilds it from them, so a tween
 * can work on plain numbers without knowing the type. Write and Read must use the same slot order,
 * and kSize must match the slots they touch.
 */
#pragma once
// How the engine's vector and colour types are tweened: component by component.

#include "platform/engine/core/Math.h"
#include "platform/engine/tween/Tween.h"

namespace forge::eng {

template <>
struct TweenTraits<Vec2> {
    static constexpr int kSize = 2;
    static void Write(Vec2 v, double* out) {
        out[0] = v.x;
        out[1] = v.y;
    }
    static Vec2 Read(const double* in) { return {static_cast<float>(in[0]), static_cast<float>(in[1])}; }
};

template <>
struct TweenTraits<Vec3> {
    static constexpr int kSize = 3;
    // Doubles hold every float exactly, so a value written and read back unchanged comes out the
    // same.
    static void Write(Vec3 v, double* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static Vec3 Read(const double* in) {
        return {static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2])};
    }
};

template <>
struct TweenTraits<Color> {
    static constexpr int kSize = 4;
    // Alpha takes the last slot and is tweened like the other channels.
    static void Write(Color c, double* out) {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }
    static Color Read(const double* in) {
        return {static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2]),
                static_cast<float>(in[3])};
    }
};

}  // namespace forge::eng
