#pragma once
// Small value types of the engine: vectors, rotations, colours, rectangles and an affine matrix. All single
// precision, as the scene graph and the content files are.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace forge::eng {

// Whether two values hold the same bits (so -0 differs from 0 and a NaN equals itself), word by word where
// they are made of words: a call to memcmp costs more than these few words.
template <class V>
bool SameBits(const V& a, const V& b) {
    if constexpr (sizeof(V) == sizeof(uint32_t) || sizeof(V) == sizeof(uint64_t)) {
        // One word (a float, a Vec2): compared in a register, not through the word arrays below, which go
        // through the stack. The rectangle syncs compare a Vec2 for every node they derive.
        using Word = std::conditional_t<sizeof(V) == sizeof(uint32_t), uint32_t, uint64_t>;
        Word x, y;
        std::memcpy(&x, &a, sizeof(V));
        std::memcpy(&y, &b, sizeof(V));
        return x == y;
    } else if constexpr (sizeof(V) % sizeof(uint32_t) == 0) {
        uint32_t x[sizeof(V) / sizeof(uint32_t)], y[sizeof(V) / sizeof(uint32_t)];
        std::memcpy(x, &a, sizeof(V));
        std::memcpy(y, &b, sizeof(V));
        uint32_t differ = 0;
        for (size_t i = 0; i < sizeof(V) / sizeof(uint32_t); ++i) differ |= x[i] ^ y[i];
        return differ == 0;
    } else {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // The unit vector, or zero when the length is 1e-5 or less.
    Vec2 Normalized() const;
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector, or zero when the length is 1e-5 or less.
    Vec3 Normalized() const;
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Four single-precision components; a plain carrier (the encoders write it, nothing computes with it).
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vec4&) const = default;
};

// A rotation. Euler angles are in degrees and apply z first, then x, then y, about fixed axes; read back
// they lie in [0, 360).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr bool operator==(const Quat&) const = default;
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;  // rotates v

    static constexpr Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    Vec3 EulerAngles() const;
    Quat Inverse() const;  // of a unit quaternion
    Quat Normalized() const;
    // The angle in degrees between two rotations (0 when they are equal).
    static float Angle(const Quat& a, const Quat& b);
};

// SameBits of the placement values without the word arrays of the general form, which go through the
// stack; the node setters compare every value they are given. A Vec3's x and y are one 8-byte word, as the
// vector code that works them out holds them.
inline bool SameBits(const Vec3& a, const Vec3& b) {
    uint64_t axy, bxy;
    std::memcpy(&axy, &a, sizeof axy);
    std::memcpy(&bxy, &b, sizeof bxy);
    return ((axy ^ bxy) | (std::bit_cast<uint32_t>(a.z) ^ std::bit_cast<uint32_t>(b.z))) == 0;
}
inline bool SameBits(const Quat& a, const Quat& b) {
    uint64_t aw[2], bw[2];
    std::memcpy(aw, &a, sizeof aw);
    std::memcpy(bw, &b, sizeof bw);
    return ((aw[0] ^ bw[0]) | (aw[1] ^ bw[1])) == 0;
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// An affine transform: a 3x3 linear part m[row][col] and a translation t.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    static Affine FromTRS(Vec3 position, const Quat& rotation, Vec3 scale);
    Affine operator*(const Affine& o) const;
    // Inline: placements run them for every node that moves.
    Vec3 TransformPoint(Vec3 p) const { return TransformVector(p) + t; }
    Vec3 TransformVector(Vec3 v) const {  // no translation
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // The inverse; a singular matrix (a zero scale) gives the identity's linear part, so nothing divides by 0.
    Affine Inverse() const;
};

}  // namespace forge::eng
