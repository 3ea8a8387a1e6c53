#include "platform/engine/core/Math.h"

#include <algorithm>
#include <numbers>

namespace forge::eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d == 0.0f ? 0.0f : d;  // no -0
}

void RotationMatrix(const Quat& q, float r[3][3]) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0][0] = 1 - 2 * (yy + zz);
    r[0][1] = 2 * (xy - wz);
    r[0][2] = 2 * (xz + wy);
    r[1][0] = 2 * (xy + wz);
    r[1][1] = 1 - 2 * (xx + zz);
    r[1][2] = 2 * (yz - wx);
    r[2][0] = 2 * (xz - wy);
    r[2][1] = 2 * (yz + wx);
    r[2][2] = 1 - 2 * (xx + yy);
}

// The rotation about a unit axis. The sine and cosine of a zero half angle are that zero (its sign kept)
// and 1, exactly: a rotation about one axis, the common case, calls them for that axis alone.
Quat AboutUnitAxis(float degrees, Vec3 n) {
    const float half = degrees * kDegToRad * 0.5f;
    float s = half, c = 1.0f;
    if (half != 0.0f) {
        s = std::sin(half);
        c = std::cos(half);
    }
    return {n.x * s, n.y * s, n.z * s, c};
}

}  // namespace

Vec2 Vec2::Normalized() const {
    const float len = Length();
    return len > 1e-5f ? *this / len : Vec2{};
}

Vec3 Vec3::Normalized() const {
    const float len = Length();
    return len > 1e-5f ? *this / len : Vec3{};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) { return AboutUnitAxis(degrees, axis.Normalized()); }

// The axes are unit vectors already, which normalising leaves as they are.
// With x and y both +0 (a turn in the plane, the common case) qx and qy are the identity with +0 parts,
// and so is their product, exactly: only the product with qz is left to work out.
Quat Quat::Euler(Vec3 d) {
    const Quat qz = AboutUnitAxis(d.z, {0, 0, 1});
    if ((std::bit_cast<uint32_t>(d.x) | std::bit_cast<uint32_t>(d.y)) == 0) return Quat{} * qz;
    const Quat qx = AboutUnitAxis(d.x, {1, 0, 0});
    const Quat qy = AboutUnitAxis(d.y, {0, 1, 0});
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    float r[3][3];
    RotationMatrix(Normalized(), r);
    const float sx = std::clamp(-r[1][2], -1.0f, 1.0f);
    const float ax = std::asin(sx);
    float ay, az;
    if (std::fabs(sx) < 0.999999f) {
        ay = std::atan2(r[0][2], r[2][2]);
        az = std::atan2(r[1][0], r[1][1]);
    } else {  // x at +-90 degrees: y and z turn about the same axis, so z takes 0
        ay = std::atan2(-r[2][0], r[0][0]);
        az = 0.0f;
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quat Quat::Inverse() const { return {-x, -y, -z, w}; }

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // atan2 of the difference keeps precision for small angles, where acos of a dot product has none.
    const Quat d = a.Normalized().Inverse() * b.Normalized();
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRadToDeg;
}

Affine Affine::FromTRS(Vec3 position, const Quat& rotation, Vec3 scale) {
    Affine a;
    float r[3][3];
    RotationMatrix(rotation, r);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * s[j];
    a.t = position;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    out.t = TransformPoint(o.t);
    return out;
}

Affine Affine::Inverse() const {
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    Affine inv;
    if (std::fabs(det) < 1e-20f) {
        inv.t = -t;
        return inv;
    }
    const float k = 1.0f / det;
    inv.m[0][0] = c00 * k;
    inv.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    inv.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    inv.m[1][0] = c01 * k;
    inv.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    inv.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    inv.m[2][0] = c02 * k;
    inv.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    inv.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    inv.t = -inv.TransformVector(t);
    return inv;
}

}  // namespace forge::eng
