#include "platform/engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <dlfcn.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/engine/core/Guard.h"
#include "platform/engine/log/EngineLog.h"

// The stand-ins for Box2D's own functions in this file follow the library's code (version 2.4.1) step for
// step wherever they must give its answers to the bit, and so carry its notice:
//
// Copyright (c) 2006-2020 Erin Catto and contributors
//
// Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
// associated documentation files (the "Software"), to deal in the Software without restriction, including
// without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
// copies of the Software, and to permit persons to whom the Software is furnished to do so, subject to the
// following conditions:
//
// The above copyright notice and this permission notice shall be included in all copies or substantial
// portions of the Software.
//
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT
// LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO
// EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
// IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE
// USE OR OTHER DEALINGS IN THE SOFTWARE.

// Box2D times the parts of every step for its profile (b2World::GetProfile), reading the wall clock a few
// times per island in every step: a tenth of a busy frame. Nothing of the game reads that profile, and
// nothing Box2D works out depends on it, so these take the place of Box2D's own timers (the program's
// definitions come before the library's) and its profile reads zero.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace forge::eng {

namespace {

// The quick overlap answers keep clear of the edge by this much, relative to the largest coordinate in
// their sums: a thousand times the rounding of those sums or of Box2D's own test.
constexpr float kOverlapBand = 1e-4f;
// Corners further out than this go to Box2D's own test from the upright one: a sum of eight stays finite.
constexpr float kUprightLimit = 1e37f;

float Magnitude(b2Vec2 v) { return std::max(std::fabs(v.x), std::fabs(v.y)); }

// Whether `point`, in the polygon's frame, lies clearly inside its core; `scale` is the largest coordinate
// that went into the point.
bool DeepInside(const b2PolygonShape& p, b2Vec2 point, float scale) {
    scale += 1.0f + Magnitude(point);
    for (int32 i = 0; i < p.m_count; ++i) {
        const b2Vec2 v = p.m_vertices[i];
        // Written so that a NaN anywhere answers "not inside", and the pair goes to Box2D's own test.
        if (!(b2Dot(p.m_normals[i], point - v) < -kOverlapBand * (scale + Magnitude(v)))) return false;
    }
    return true;
}

// The box around the polygon's core (its vertices, without the skin) where it stands.
b2AABB CoreBox(const b2PolygonShape& p, const b2Transform& xf) {
    b2AABB box{b2Mul(xf, p.m_vertices[0]), b2Mul(xf, p.m_vertices[0])};
    for (int32 i = 1; i < p.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, p.m_vertices[i]);
        box.lowerBound = b2Min(box.lowerBound, v);
        box.upperBound = b2Max(box.upperBound, v);
    }
    return box;
}

// The side normals of a box that is not turned in its body's frame, as b2PolygonShape::SetAsBox makes them.
constexpr float kUprightNormals[8] = {0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f};
static_assert(sizeof(b2Vec2) == 2 * sizeof(float));

// What the upright test makes of a pair: two upright boxes clearly in or clearly out, two upright boxes
// near the edge, or not two upright boxes.
enum class UprightPair : unsigned char { In, Out, Near, No };

#if defined(__SSE2__)

// Two upright boxes (belts and carts): clearly in when their cores share a rectangle wider and taller than
// the band, whose middle is then a point clearly inside both; clearly out when the gap between their cores
// is wider than the two skins and the band. Box2D asks this for every trigger pair in every step, so the
// two boxes are worked on side by side, one lane each for a's x and y and b's x and y: each lane does the
// sums of the one-at-a-time test, and a minimum or maximum picks the same value (two equal zeros aside,
// which no comparison below tells apart).
UprightPair ClearUprightOverlap(const b2PolygonShape& a, const b2PolygonShape& b, const b2Transform& xfA,
                                const b2Transform& xfB) {
    static_assert(sizeof(b2Transform) == 4 * sizeof(float) && offsetof(b2Transform, q) == 2 * sizeof(float) &&
                  offsetof(b2Rot, s) == 0 && offsetof(b2Rot, c) == sizeof(float));
    // Both boxes with their sides along their frames' axes, in frames not turned (by an exact zero, which
    // adds nothing): the core of each is the box from its first corner to its third, placed by adding the
    // frame's position.
    if (a.m_count != 4 || b.m_count != 4) return UprightPair::No;
    const __m128 ta = _mm_loadu_ps(&xfA.p.x), tb = _mm_loadu_ps(&xfB.p.x);
    const __m128 unturned = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
    const int turnA = _mm_movemask_ps(_mm_cmpeq_ps(ta, unturned));
    const int turnB = _mm_movemask_ps(_mm_cmpeq_ps(tb, unturned));
    if ((turnA & turnB & 0xC) != 0xC) return UprightPair::No;
    const __m128i normals0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kUprightNormals));
    const __m128i normals1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kUprightNormals + 4));
    auto sameNormals = [&](const b2PolygonShape& p) {
        const __m128i n0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&p.m_normals[0]));
        const __m128i n1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&p.m_normals[2]));
        return _mm_and_si128(_mm_cmpeq_epi32(n0, normals0), _mm_cmpeq_epi32(n1, normals1));
    };
    if (_mm_movemask_epi8(_mm_and_si128(sameNormals(a), sameNormals(b))) != 0xFFFF) return UprightPair::No;
    // The cores' first and third corners, placed by adding the frames' positions.
    auto both = [](const b2Vec2& va, const b2Vec2& vb) {
        return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&va)),
                            reinterpret_cast<const __m64*>(&vb));
    };
    const __m128 at = _mm_movelh_ps(ta, tb);
    const __m128 c0 = _mm_add_ps(at, both(a.m_vertices[0], b.m_vertices[0]));
    const __m128 c2 = _mm_add_ps(at, both(a.m_vertices[2], b.m_vertices[2]));
    // A corner not finite, or so far out that sums of eight could overflow, goes to Box2D's own test.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 limit = _mm_set1_ps(kUprightLimit);
    if (_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(_mm_and_ps(c0, magnitude), limit),
                                   _mm_cmple_ps(_mm_and_ps(c2, magnitude), limit))) != 0xF) {
        return UprightPair::Near;
    }
    const __m128 lo = _mm_min_ps(c0, c2), hi = _mm_max_ps(c0, c2);
    // The largest coordinate: max(|lo|, |hi|) is max(hi, -lo), as lo <= hi.
    __m128 far = _mm_max_ps(hi, _mm_xor_ps(lo, _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN))));
    far = _mm_max_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
    far = _mm_max_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 3, 0, 1)));
    const float band = kOverlapBand * (1.0f + _mm_cvtss_f32(far));
    // The other box's sides in each lane.
    const __m128 otherLo = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128 otherHi = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2));
    // Lanes 0 and 1: how wide and how tall the shared rectangle is.
    const __m128 shared = _mm_sub_ps(_mm_min_ps(hi, otherHi), _mm_max_ps(lo, otherLo));
    if ((_mm_movemask_ps(_mm_cmpgt_ps(shared, _mm_set1_ps(band))) & 0x3) == 0x3) return UprightPair::In;
    // The gaps between them along x and y, from either side.
    const __m128 gaps = _mm_sub_ps(otherLo, hi);
    const float reach = a.m_radius + b.m_radius + band;
    if (_mm_movemask_ps(_mm_cmpgt_ps(gaps, _mm_set1_ps(reach))) != 0) return UprightPair::Out;
    return UprightPair::Near;
}

#else

// A box whose sides run along its frame's axes, in a frame that is not turned: its core is the box from its
// first corner to its third, placed by adding the frame's position (turning by an exact zero adds nothing).
bool Upright(const b2PolygonShape& p, const b2Transform& xf) {
    return p.m_count == 4 && xf.q.s == 0.0f && xf.q.c == 1.0f &&
           std::memcmp(p.m_normals, kUprightNormals, sizeof kUprightNormals) == 0;
}

float Magnitude(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Two upright boxes (belts and carts): clearly in when their cores share a rectangle wider and taller than
// the band, whose middle is then a point clearly inside both; clearly out as ClearOverlap's gap says.
UprightPair ClearUprightOverlap(const b2PolygonShape& a, const b2PolygonShape& b, const b2Transform& xfA,
                                const b2Transform& xfB) {
    if (!Upright(a, xfA) || !Upright(b, xfB)) return UprightPair::No;
    const b2Vec2 a0 = xfA.p + a.m_vertices[0], a2 = xfA.p + a.m_vertices[2];
    const b2Vec2 c0 = xfB.p + b.m_vertices[0], c2 = xfB.p + b.m_vertices[2];
    // A corner not finite would slip past the comparisons below; Box2D's own test settles it.
    if (!std::isfinite(a0.x + a0.y + a2.x + a2.y + c0.x + c0.y + c2.x + c2.y)) return UprightPair::Near;
    const float loAx = std::min(a0.x, a2.x), hiAx = std::max(a0.x, a2.x);
    const float loAy = std::min(a0.y, a2.y), hiAy = std::max(a0.y, a2.y);
    const float loBx = std::min(c0.x, c2.x), hiBx = std::max(c0.x, c2.x);
    const float loBy = std::min(c0.y, c2.y), hiBy = std::max(c0.y, c2.y);
    const float far = std::max({Magnitude(loAx, hiAx), Magnitude(loAy, hiAy), Magnitude(loBx, hiBx),
                                Magnitude(loBy, hiBy)});
    const float band = kOverlapBand * (1.0f + far);
    const float wide = std::min(hiAx, hiBx) - std::max(loAx, loBx);
    const float tall = std::min(hiAy, hiBy) - std::max(loAy, loBy);
    if (wide > band && tall > band) return UprightPair::In;
    const float gap = std::max({loBx - hiAx, loAx - hiBx, loBy - hiAy, loAy - hiBy});
    if (gap > a.m_radius + b.m_radius + band) return UprightPair::Out;
    return UprightPair::Near;
}

#endif

// Whether two polygons clearly overlap or clearly lie apart, or nothing near the edge. The centre of one
// inside the other is a point of both; a gap between their boxes wider than the two skins is a distance
// between them.
std::optional<bool> ClearOverlap(const b2Shape& shapeA, const b2Shape& shapeB, const b2Transform& xfA,
                                 const b2Transform& xfB) {
    if (shapeA.GetType() != b2Shape::e_polygon || shapeB.GetType() != b2Shape::e_polygon) return std::nullopt;
    const auto& a = static_cast<const b2PolygonShape&>(shapeA);
    const auto& b = static_cast<const b2PolygonShape&>(shapeB);
    const float scale = std::max(Magnitude(xfA.p), Magnitude(xfB.p)) +
                        std::max(Magnitude(a.m_centroid), Magnitude(b.m_centroid));
    if (DeepInside(a, b2MulT(xfA, b2Mul(xfB, b.m_centroid)), scale) ||
        DeepInside(b, b2MulT(xfB, b2Mul(xfA, a.m_centroid)), scale)) {
        return true;
    }
    const b2AABB boxA = CoreBox(a, xfA), boxB = CoreBox(b, xfB);
    if (!std::isfinite(boxA.lowerBound.x + boxA.lowerBound.y + boxA.upperBound.x + boxA.upperBound.y +
                       boxB.lowerBound.x + boxB.lowerBound.y + boxB.upperBound.x + boxB.upperBound.y)) {
        return std::nullopt;
    }
    const b2Vec2 far = b2Max(b2Max(b2Abs(boxA.lowerBound), b2Abs(boxA.upperBound)),
                             b2Max(b2Abs(boxB.lowerBound), b2Abs(boxB.upperBound)));
    const float gap = std::max({boxB.lowerBound.x - boxA.upperBound.x, boxA.lowerBound.x - boxB.upperBound.x,
                                boxB.lowerBound.y - boxA.upperBound.y, boxA.lowerBound.y - boxB.upperBound.y});
    if (gap > a.m_radius + b.m_radius + kOverlapBand * (1.0f + Magnitude(far))) return false;
    // One standing partly over the other: a corner of it inside.
    for (int32 i = 0; i < b.m_count; ++i)
        if (DeepInside(a, b2MulT(xfA, b2Mul(xfB, b.m_vertices[i])), Magnitude(far))) return true;
    for (int32 i = 0; i < a.m_count; ++i)
        if (DeepInside(b, b2MulT(xfB, b2Mul(xfA, a.m_vertices[i])), Magnitude(far))) return true;
    return std::nullopt;
}

// Box2D's own test: the distance between the shapes, skins and all, found by its distance search (GJK).
[[gnu::noinline]] bool TestOverlapByDistance(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB,
                                             int32 indexB, const b2Transform& xfA, const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA.Set(shapeA, indexA);
    input.proxyB.Set(shapeB, indexB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

// ClearOverlap's answer, or else Box2D's own test; kept apart from the upright test, which it would only slow
// down.
[[gnu::noinline]] bool TestOverlapSlowly(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                                         const b2Transform& xfA, const b2Transform& xfB) {
    if (const std::optional<bool> clear = ClearOverlap(*shapeA, *shapeB, xfA, xfB)) return *clear;
    return TestOverlapByDistance(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

}  // namespace

}  // namespace forge::eng

// Box2D asks at every step whether each trigger's shape overlaps the shapes whose boxes meet its box, with a
// full distance search (GJK) each time: a third of its step while carts ride the belts. Its own test is the
// fallback here (the program's definitions come before the library's, as for the timers): nearly every pair
// is clearly in or clearly out, and a cheaper test settles those with the answer Box2D would give. This takes
// the library's place only while its step calls the function through its symbol table, as Debian's shared
// Box2D 2.4.1 does; a build of Box2D that binds the call inside itself would run its own test again: the same
// answers, only slower.
bool b2TestOverlap(const b2Shape* shapeA, int32 indexA, const b2Shape* shapeB, int32 indexB,
                   const b2Transform& xfA, const b2Transform& xfB) {
    using forge::eng::UprightPair;
    if (shapeA->GetType() == b2Shape::e_polygon && shapeB->GetType() == b2Shape::e_polygon) {
        switch (forge::eng::ClearUprightOverlap(static_cast<const b2PolygonShape&>(*shapeA),
                                                static_cast<const b2PolygonShape&>(*shapeB), xfA, xfB)) {
            case UprightPair::In: return true;
            case UprightPair::Out: return false;
            // A cart at a belt's edge. ClearOverlap would look for a centre or a corner clearly inside, and
            // find one only for a sliver lying across the other box: these go to Box2D's test at once. (Far
            // out, past about 1e19 where squared lengths overflow a float, ClearOverlap and Box2D's test can
            // part ways; the answer is then Box2D's own, as without these quick tests. Nothing of the game
            // comes near: a body that large has no finite mass.)
            case UprightPair::Near:
                return forge::eng::TestOverlapByDistance(shapeA, indexA, shapeB, indexB, xfA, xfB);
            case UprightPair::No: break;
        }
    }
    return forge::eng::TestOverlapSlowly(shapeA, indexA, shapeB, indexB, xfA, xfB);
}

namespace forge::eng {

namespace {

#if defined(__SSE2__)
// For each side of one box (its normal and first corner, lane i of each), b2Dot(n, v2 - v1) with corner j of
// the other box.
template <int j>
__m128 SeparationTo(__m128 nx, __m128 ny, __m128 v1x, __m128 v1y, __m128 v2x, __m128 v2y) {
    constexpr int pick = _MM_SHUFFLE(j, j, j, j);
    return _mm_add_ps(_mm_mul_ps(nx, _mm_sub_ps(_mm_shuffle_ps(v2x, v2x, pick), v1x)),
                      _mm_mul_ps(ny, _mm_sub_ps(_mm_shuffle_ps(v2y, v2y, pick), v1y)));
}
#endif

// The side of `poly1` along which it lies furthest from `poly2` (the shallowest of the deepest corners of
// poly2 below each of poly1's sides), and how far: Box2D's own search, sum for sum, in poly2's frame.
float MaxSeparation(int32& edge, const b2PolygonShape& poly1, const b2Transform& xf1,
                    const b2PolygonShape& poly2, const b2Transform& xf2) {
    const b2Transform xf = b2MulT(xf2, xf1);
    int32 bestIndex = 0;
    float maxSeparation = -b2_maxFloat;
#if defined(__SSE2__)
    // Two boxes (carts and rails): poly1's four sides side by side, one lane each, every lane doing the
    // one-at-a-time sums for its side and taking poly2's corners in the same order. _mm_min_ps(a, b) is
    // a < b ? a : b, which is the search's own step for a corner: taken only when below the deepest so
    // far (a NaN never, and a zero does not replace a zero of the other sign).
    if (poly1.m_count == 4 && poly2.m_count == 4) {
        // x and y of four points stored one after the other.
        auto xs = [](const b2Vec2* v) {
            const __m128 a = _mm_loadu_ps(&v[0].x), b = _mm_loadu_ps(&v[2].x);
            return std::pair{_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
                             _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
        };
        const auto [nx, ny] = xs(poly1.m_normals);
        const auto [ax, ay] = xs(poly1.m_vertices);
        const auto [v2x, v2y] = xs(poly2.m_vertices);
        const __m128 c = _mm_set1_ps(xf.q.c), sn = _mm_set1_ps(xf.q.s);
        // b2Mul(xf.q, normal) and b2Mul(xf, corner) for the four sides at once.
        const __m128 tnx = _mm_sub_ps(_mm_mul_ps(c, nx), _mm_mul_ps(sn, ny));
        const __m128 tny = _mm_add_ps(_mm_mul_ps(sn, nx), _mm_mul_ps(c, ny));
        const __m128 v1x = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(c, ax), _mm_mul_ps(sn, ay)), _mm_set1_ps(xf.p.x));
        const __m128 v1y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(sn, ax), _mm_mul_ps(c, ay)), _mm_set1_ps(xf.p.y));
        __m128 deepest = _mm_set1_ps(b2_maxFloat);
        deepest = _mm_min_ps(SeparationTo<0>(tnx, tny, v1x, v1y, v2x, v2y), deepest);
        deepest = _mm_min_ps(SeparationTo<1>(tnx, tny, v1x, v1y, v2x, v2y), deepest);
        deepest = _mm_min_ps(SeparationTo<2>(tnx, tny, v1x, v1y, v2x, v2y), deepest);
        deepest = _mm_min_ps(SeparationTo<3>(tnx, tny, v1x, v1y, v2x, v2y), deepest);
        float si[4];
        _mm_storeu_ps(si, deepest);
#pragma GCC unroll 4
        for (int32 i = 0; i < 4; ++i) {
            if (si[i] > maxSeparation) {
                maxSeparation = si[i];
                bestIndex = i;
            }
        }
        edge = bestIndex;
        return maxSeparation;
    }
#endif
    for (int32 i = 0; i < poly1.m_count; ++i) {
        const b2Vec2 n = b2Mul(xf.q, poly1.m_normals[i]);
        const b2Vec2 v1 = b2Mul(xf, poly1.m_vertices[i]);
        float si = b2_maxFloat;
        for (int32 j = 0; j < poly2.m_count; ++j) {
            const float sij = b2Dot(n, poly2.m_vertices[j] - v1);
            if (sij < si) si = sij;
        }
        if (si > maxSeparation) {
            maxSeparation = si;
            bestIndex = i;
        }
    }
    edge = bestIndex;
    return maxSeparation;
}

// The side of `poly2` most against the reference side `edge1` of poly1, as its two corners in world space.
void IncidentEdge(b2ClipVertex c[2], const b2PolygonShape& poly1, const b2Transform& xf1, int32 edge1,
                  const b2PolygonShape& poly2, const b2Transform& xf2) {
    const b2Vec2 normal1 = b2MulT(xf2.q, b2Mul(xf1.q, poly1.m_normals[edge1]));
    int32 index = 0;
    float minDot = b2_maxFloat;
    for (int32 i = 0; i < poly2.m_count; ++i) {
        const float dot = b2Dot(normal1, poly2.m_normals[i]);
        if (dot < minDot) {
            minDot = dot;
            index = i;
        }
    }
    const int32 i1 = index;
    const int32 i2 = i1 + 1 < poly2.m_count ? i1 + 1 : 0;
    c[0].v = b2Mul(xf2, poly2.m_vertices[i1]);
    c[0].id.cf.indexA = static_cast<uint8>(edge1);
    c[0].id.cf.indexB = static_cast<uint8>(i1);
    c[0].id.cf.typeA = b2ContactFeature::e_face;
    c[0].id.cf.typeB = b2ContactFeature::e_vertex;
    c[1].v = b2Mul(xf2, poly2.m_vertices[i2]);
    c[1].id.cf.indexA = static_cast<uint8>(edge1);
    c[1].id.cf.indexB = static_cast<uint8>(i2);
    c[1].id.cf.typeA = b2ContactFeature::e_face;
    c[1].id.cf.typeB = b2ContactFeature::e_vertex;
}

}  // namespace

}  // namespace forge::eng

// Box2D works out the contact points of every solid pair of polygons whose boxes meet, at every step: a cart
// against a rail or a barrier. Most of that goes to the two searches for a separating side, which look at
// every corner of one box below every side of the other; for two boxes the four corners are looked at side
// by side above. The rest is Box2D's own, step for step, and the manifold is the library's to the bit. As
// with the overlap test above, this takes the library's place while its step calls it through its symbol
// table.
void b2CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polyA, const b2Transform& xfA,
                       const b2PolygonShape* polyB, const b2Transform& xfB) {
    using forge::eng::MaxSeparation;
    manifold->pointCount = 0;
    const float totalRadius = polyA->m_radius + polyB->m_radius;

    int32 edgeA = 0;
    const float separationA = MaxSeparation(edgeA, *polyA, xfA, *polyB, xfB);
    if (separationA > totalRadius) return;
    int32 edgeB = 0;
    const float separationB = MaxSeparation(edgeB, *polyB, xfB, *polyA, xfA);
    if (separationB > totalRadius) return;

    // The reference side is B's only when B's separation is clearly the greater.
    const float k_tol = 0.1f * b2_linearSlop;
    const bool flip = separationB > separationA + k_tol;
    const b2PolygonShape* poly1 = flip ? polyB : polyA;
    const b2PolygonShape* poly2 = flip ? polyA : polyB;
    const b2Transform& xf1 = flip ? xfB : xfA;
    const b2Transform& xf2 = flip ? xfA : xfB;
    const int32 edge1 = flip ? edgeB : edgeA;
    manifold->type = flip ? b2Manifold::e_faceB : b2Manifold::e_faceA;

    b2ClipVertex incidentEdge[2];
    forge::eng::IncidentEdge(incidentEdge, *poly1, xf1, edge1, *poly2, xf2);

    const int32 iv1 = edge1;
    const int32 iv2 = edge1 + 1 < poly1->m_count ? edge1 + 1 : 0;
    b2Vec2 v11 = poly1->m_vertices[iv1];
    b2Vec2 v12 = poly1->m_vertices[iv2];
    b2Vec2 localTangent = v12 - v11;
    localTangent.Normalize();
    const b2Vec2 localNormal = b2Cross(localTangent, 1.0f);
    const b2Vec2 planePoint = 0.5f * (v11 + v12);
    const b2Vec2 tangent = b2Mul(xf1.q, localTangent);
    const b2Vec2 normal = b2Cross(tangent, 1.0f);
    v11 = b2Mul(xf1, v11);
    v12 = b2Mul(xf1, v12);
    // The reference face, and its sides pushed out by the skins.
    const float frontOffset = b2Dot(normal, v11);
    const float sideOffset1 = -b2Dot(tangent, v11) + totalRadius;
    const float sideOffset2 = b2Dot(tangent, v12) + totalRadius;

    // The incident side clipped to both sides of the reference face.
    b2ClipVertex clipPoints1[2];
    b2ClipVertex clipPoints2[2];
    if (b2ClipSegmentToLine(clipPoints1, incidentEdge, -tangent, sideOffset1, iv1) < 2) return;
    if (b2ClipSegmentToLine(clipPoints2, clipPoints1, tangent, sideOffset2, iv2) < 2) return;

    manifold->localNormal = localNormal;
    manifold->localPoint = planePoint;
    int32 pointCount = 0;
    for (int32 i = 0; i < b2_maxManifoldPoints; ++i) {
        const float separation = b2Dot(normal, clipPoints2[i].v) - frontOffset;
        if (separation <= totalRadius) {
            b2ManifoldPoint* cp = manifold->points + pointCount;
            cp->localPoint = b2MulT(xf2, clipPoints2[i].v);
            cp->id = clipPoints2[i].id;
            if (flip) {
                const b2ContactFeature cf = cp->id.cf;
                cp->id.cf.indexA = cf.indexB;
                cp->id.cf.indexB = cf.indexA;
                cp->id.cf.typeA = cf.typeB;
                cp->id.cf.typeB = cf.typeA;
            }
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}

namespace forge::eng {

namespace {

// The b2World stepping now, and every body of it that may carry a force (see b2World::ClearForces).
struct ForcedBodies {
    const b2World* world = nullptr;
    const std::vector<b2Body*>* movers = nullptr;
    const std::vector<b2Body*>* left = nullptr;
    // The movers in the order of the world's list (see b2World::Solve).
    const std::vector<b2Body*>* listed = nullptr;
    // By body slot (a body's user data): when Box2D made the slot's body, counting up. Box2D puts a new body
    // at the head of its list, so the list runs from the last made to the first.
    const std::vector<uint64_t>* made = nullptr;
    // How many live simulated kinematic bodies the world holds: seeds of Box2D's islands, and not among the
    // movers.
    const size_t* kinematic = nullptr;
};

ForcedBodies& SteppingForced() {
    static ForcedBodies forced;
    return forced;
}

// The moving bodies of the step under way that were solved apart from Box2D's island pass (see
// b2World::Solve), in the order of the world's list: `world` is set while that pass runs, and holds back its
// sweep of the fixtures, whose bodies are kept, in the same order, in `held`.
struct ApartBodies {
    b2World* world = nullptr;
    std::vector<b2Body*> alone;
    std::vector<b2Body*> joined;  // the other movers
    std::vector<b2Body*> links;   // the list's own links of `joined`, while it is cut short
    std::vector<b2Body*> held;
};

ApartBodies& SolvedApart() {
    static ApartBodies apart;
    return apart;
}

}  // namespace

}  // namespace forge::eng

// At the end of every step Box2D sets the force and torque of every body in the world back to zero: a walk
// of every collider's static body as well, in every step. Forces are only ever added at the centre of a
// dynamic simulated body (AddForce), so only the bodies that are such now, or were since the last step,
// can carry one: while a step is under way its world's lists of those are zeroed instead, the others
// holding zero already. A call from outside a step, or from another world, walks every body as Box2D
// does. As with the overlap test above, this stands in for the library's own function while its step
// calls it through its symbol table.
void b2World::ClearForces() {
    const forge::eng::ForcedBodies& forced = forge::eng::SteppingForced();
    if (forced.world == this) {
        for (const std::vector<b2Body*>* list : {forced.movers, forced.left}) {
            for (b2Body* body : *list) {
                body->m_force.SetZero();
                body->m_torque = 0.0f;
            }
        }
        return;
    }
    for (b2Body* body = m_bodyList; body; body = body->GetNext()) {
        body->m_force.SetZero();
        body->m_torque = 0.0f;
    }
}

// Box2D bounds every fixture of every moving body twice a step (where it was, where it is), turning each
// corner by the body's rotation. A cart on a belt never turns: with a rotation whose cosine is exactly 1 and
// whose sine is 0, each corner lands where the turn would put it, to the bit (1 * x is x, and x - 0 * y is x
// for every x but a zero; for a zero the sign of the sum may differ, which adding the polygon's skin wipes
// out, so the shortcut asks for a skin above 0, as every polygon of Box2D has). A sum rounded to the nearest
// grows with each of its terms, so the least corner of a moved polygon is the least corner of the polygon,
// moved: the corners are compared once, where they stand on the body, and then moved. Corners are finite (the
// sizes are made safe before they reach Box2D); a place that overflowed gives the same infinity or NaN either
// way. A turned body takes Box2D's own sums. As with the overlap test above, these stand in for the library's
// own functions while Box2D calls them through its symbol table (and the shape's table of virtual functions).
namespace {

bool Upright(const b2Transform& xf) {
    return xf.q.s == 0.0f && xf.q.c == 1.0f;
}

// The least and the greatest corner, each way, on the body.
[[gnu::always_inline]] inline void CornerBounds(const b2PolygonShape& shape, b2Vec2& lower, b2Vec2& upper) {
    lower = upper = shape.m_vertices[0];
    for (int32 i = 1; i < shape.m_count; ++i) {
        lower = b2Min(lower, shape.m_vertices[i]);
        upper = b2Max(upper, shape.m_vertices[i]);
    }
}

[[gnu::always_inline]] inline void MovedBounds(b2Vec2 lower, b2Vec2 upper, float radius,
                                               const b2Transform& xf, b2AABB* aabb) {
    const b2Vec2 r(radius, radius);
    aabb->lowerBound = lower + xf.p - r;
    aabb->upperBound = upper + xf.p + r;
}

// Box2D's own bound of a turned polygon.
void TurnedBounds(const b2PolygonShape& shape, b2AABB* aabb, const b2Transform& xf) {
    b2Vec2 lower = b2Mul(xf, shape.m_vertices[0]);
    b2Vec2 upper = lower;
    for (int32 i = 1; i < shape.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, shape.m_vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(shape.m_radius, shape.m_radius);
    aabb->lowerBound = lower - r;
    aabb->upperBound = upper + r;
}

}  // namespace

void b2PolygonShape::ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 /*childIndex*/) const {
    if (!Upright(xf) || !(m_radius > 0.0f)) return TurnedBounds(*this, aabb, xf);
    b2Vec2 lower, upper;
    CornerBounds(*this, lower, upper);
    MovedBounds(lower, upper, m_radius, xf, aabb);
}

namespace {

#if defined(__SSE2__)
// An upright box of four corners swept as below, its two places side by side: where it was in lanes 0 and 1,
// where it is in lanes 2 and 3. Each lane does the sums of the one-at-a-time way in the same order, the
// corners compared one after the other and the box where it was first.
[[gnu::always_inline]] inline void SweepUprightBox(const b2PolygonShape& box, const b2Transform& xf1,
                                                   const b2Transform& xf2, b2AABB& swept,
                                                   b2Vec2& displacement) {
    const __m128 v01 = _mm_loadu_ps(&box.m_vertices[0].x), v23 = _mm_loadu_ps(&box.m_vertices[2].x);
    const __m128 v1 = _mm_movehl_ps(v01, v01), v3 = _mm_movehl_ps(v23, v23);
    const __m128 lower = _mm_min_ps(_mm_min_ps(_mm_min_ps(v01, v1), v23), v3);
    const __m128 upper = _mm_max_ps(_mm_max_ps(_mm_max_ps(v01, v1), v23), v3);
    const __m128 places = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&xf1.p)),
                                       reinterpret_cast<const __m64*>(&xf2.p));
    const __m128 r = _mm_set1_ps(box.m_radius);
    const __m128 lo = _mm_sub_ps(_mm_add_ps(_mm_movelh_ps(lower, lower), places), r);
    const __m128 hi = _mm_add_ps(_mm_add_ps(_mm_movelh_ps(upper, upper), places), r);
    const __m128 sweptLo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
    const __m128 sweptHi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
    _mm_storeu_ps(&swept.lowerBound.x, _mm_movelh_ps(sweptLo, sweptHi));
    const __m128 centres = _mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(lo, hi));
    _mm_storel_pi(reinterpret_cast<__m64*>(&displacement),
                  _mm_sub_ps(_mm_movehl_ps(centres, centres), centres));
}
#endif

// Box2D's own steps for a fixture of a moving body: the box swept from where it was to where it is, and the
// way it moved, to its broad phase. An upright polygon's corners are compared once for both places. In line
// in both callers below: Box2D's step sweeps every moving body's fixtures.
[[gnu::always_inline]] inline void SweepFixture(const b2Shape* shape, b2FixtureProxy* proxies,
                                                int32 proxyCount, b2BroadPhase* broadPhase,
                                                const b2Transform& xf1, const b2Transform& xf2) {
    const auto* polygon =
        shape->GetType() == b2Shape::e_polygon ? static_cast<const b2PolygonShape*>(shape) : nullptr;
    const bool upright = polygon && Upright(xf1) && Upright(xf2) && polygon->m_radius > 0.0f;
    for (int32 i = 0; i < proxyCount; ++i) {
        b2FixtureProxy* proxy = proxies + i;
#if defined(__SSE2__)
        if (upright && polygon->m_count == 4) {
            b2Vec2 displacement;
            SweepUprightBox(*polygon, xf1, xf2, proxy->aabb, displacement);
            broadPhase->MoveProxy(proxy->proxyId, proxy->aabb, displacement);
            continue;
        }
#endif
        b2AABB aabb1, aabb2;
        if (upright) {
            b2Vec2 lower, upper;
            CornerBounds(*polygon, lower, upper);
            MovedBounds(lower, upper, polygon->m_radius, xf1, &aabb1);
            MovedBounds(lower, upper, polygon->m_radius, xf2, &aabb2);
        } else {
            shape->ComputeAABB(&aabb1, xf1, proxy->childIndex);
            shape->ComputeAABB(&aabb2, xf2, proxy->childIndex);
        }
        proxy->aabb.Combine(aabb1, aabb2);
        const b2Vec2 displacement = aabb2.GetCenter() - aabb1.GetCenter();
        broadPhase->MoveProxy(proxy->proxyId, proxy->aabb, displacement);
    }
}

}  // namespace

void b2Fixture::Synchronize(b2BroadPhase* broadPhase, const b2Transform& xf1, const b2Transform& xf2) {
    SweepFixture(m_shape, m_proxies, m_proxyCount, broadPhase, xf1, xf2);
}

// Box2D's own, sweeping the fixtures as above without going through the symbol table, and with the sine
// and cosine of a body that has not turned (its angle 0: sine 0, with its sign, and cosine 1, exactly as the
// C library answers) found without the call.
void b2Body::SynchronizeFixtures() {
    // Held back while Box2D's island pass runs with bodies solved apart (see b2World::Solve below).
    if (forge::eng::ApartBodies& apart = forge::eng::SolvedApart(); apart.world == m_world) {
        apart.held.push_back(this);
        return;
    }
    b2BroadPhase* broadPhase = &m_world->m_contactManager.m_broadPhase;
    if (m_flags & b2Body::e_awakeFlag) {
        b2Transform xf1;
        if (m_sweep.a0 == 0.0f) {
            xf1.q.s = m_sweep.a0;
            xf1.q.c = 1.0f;
        } else {
            xf1.q.Set(m_sweep.a0);
        }
        xf1.p = m_sweep.c0 - b2Mul(xf1.q, m_sweep.localCenter);
        for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
            SweepFixture(f->m_shape, f->m_proxies, f->m_proxyCount, broadPhase, xf1, m_xf);
    } else {
        for (b2Fixture* f = m_fixtureList; f; f = f->m_next)
            SweepFixture(f->m_shape, f->m_proxies, f->m_proxyCount, broadPhase, m_xf, m_xf);
    }
}

// A moving fixture whose swept box leaves its enlarged box in the broad phase's tree is taken out of the tree
// and put back: a cart every few steps. After either, Box2D walks up from the place it changed to the root,
// asking b2DynamicTree::Balance at every node, through the symbol table, whether a child should be rotated
// up. Balance changes nothing and hands back the node itself when the node is a leaf, is less than two high,
// or its children's heights differ by at most one, which is most nodes of most walks: these ask that first
// and call the library's Balance only for a node that it would rotate. The rest is Box2D's own, step for step
// and sum for sum (the same comparisons, the same ties, the same minima and maxima of the same boxes), so the
// tree comes out node for node as the library's. As with the overlap test above, these stand in for the
// library's own functions while its broad phase calls them through its symbol table.

namespace {

// Box2D's walk from `index` up to the root after a leaf came or went: each node balanced (`balance` is the
// tree's own Balance, which rewires nodes but never moves the node array), then its height and box worked
// out anew from its children's.
template <class Balance>
[[gnu::always_inline]] inline void RefitFrom(b2TreeNode* nodes, int32 index, Balance balance) {
    while (index != b2_nullNode) {
        const b2TreeNode& a = nodes[index];
        if (!a.IsLeaf() && a.height >= 2) {
            const int32 lean = nodes[a.child2].height - nodes[a.child1].height;
            if (lean > 1 || lean < -1) index = balance(index);
        }
        b2TreeNode& n = nodes[index];
        const b2TreeNode& c1 = nodes[n.child1];
        const b2TreeNode& c2 = nodes[n.child2];
        n.height = 1 + b2Max(c1.height, c2.height);
        n.aabb.Combine(c1.aabb, c2.aabb);
        index = n.parent;
    }
}

}  // namespace

void b2DynamicTree::InsertLeaf(int32 leaf) {
    ++m_insertionCount;
    if (m_root == b2_nullNode) {
        m_root = leaf;
        m_nodes[m_root].parent = b2_nullNode;
        return;
    }
    // The best sibling for the leaf: down from the root, by the cost of a new parent here against the least
    // cost of going further down, and then to the cheaper child (the second one on a tie).
    const b2AABB leafAABB = m_nodes[leaf].aabb;
    int32 index = m_root;
    while (!m_nodes[index].IsLeaf()) {
        const int32 child1 = m_nodes[index].child1;
        const int32 child2 = m_nodes[index].child2;
        const float area = m_nodes[index].aabb.GetPerimeter();
        b2AABB combinedAABB;
        combinedAABB.Combine(m_nodes[index].aabb, leafAABB);
        const float combinedArea = combinedAABB.GetPerimeter();
        const float cost = 2.0f * combinedArea;
        const float inheritanceCost = 2.0f * (combinedArea - area);
        auto descent = [&](int32 child) {
            b2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child].aabb);
            if (m_nodes[child].IsLeaf()) return aabb.GetPerimeter() + inheritanceCost;
            const float oldArea = m_nodes[child].aabb.GetPerimeter();
            const float newArea = aabb.GetPerimeter();
            return (newArea - oldArea) + inheritanceCost;
        };
        const float cost1 = descent(child1);
        const float cost2 = descent(child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? child1 : child2;
    }
    const int32 sibling = index;
    // A new parent for the two (making it may move the node array).
    const int32 oldParent = m_nodes[sibling].parent;
    const int32 newParent = AllocateNode();
    b2TreeNode& parent = m_nodes[newParent];
    parent.parent = oldParent;
    parent.userData = nullptr;
    parent.aabb.Combine(leafAABB, m_nodes[sibling].aabb);
    parent.height = m_nodes[sibling].height + 1;
    if (oldParent != b2_nullNode) {
        if (m_nodes[oldParent].child1 == sibling)
            m_nodes[oldParent].child1 = newParent;
        else
            m_nodes[oldParent].child2 = newParent;
    } else {
        m_root = newParent;
    }
    parent.child1 = sibling;
    parent.child2 = leaf;
    m_nodes[sibling].parent = newParent;
    m_nodes[leaf].parent = newParent;
    RefitFrom(m_nodes, newParent, [this](int32 i) { return Balance(i); });
}

void b2DynamicTree::RemoveLeaf(int32 leaf) {
    if (leaf == m_root) {
        m_root = b2_nullNode;
        return;
    }
    const int32 parent = m_nodes[leaf].parent;
    const int32 grandParent = m_nodes[parent].parent;
    const int32 sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;
    if (grandParent == b2_nullNode) {
        m_root = sibling;
        m_nodes[sibling].parent = b2_nullNode;
        FreeNode(parent);
        return;
    }
    // The sibling takes the parent's place under the grandparent.
    if (m_nodes[grandParent].child1 == parent)
        m_nodes[grandParent].child1 = sibling;
    else
        m_nodes[grandParent].child2 = sibling;
    m_nodes[sibling].parent = grandParent;
    FreeNode(parent);
    RefitFrom(m_nodes, grandParent, [this](int32 i) { return Balance(i); });
}

// Each step Box2D gathers the moving bodies into islands, bodies joined by touching solid contacts or joints,
// and solves each island on its own: a cart alone on its belt (touching nothing but triggers, three islands
// in four) costs as much as a small pile, for the contact solver's set-up and its passes over no contacts.
// In a step of the game's world, a moving body that is alone is solved here instead, before the library's
// pass, with Box2D's own sums for an island of one: it moves just as it would there, and no other island
// reads or writes it. It is hidden from that pass (marked asleep) while the pass runs. The pass ends by
// sweeping the fixtures of every body it moved, in the order of the world's list, and then looking for new
// contacts; the order of the sweep decides the order of new contacts, so the sweep is held back
// (b2Body::SynchronizeFixtures above) and made here in that order, with the bodies solved apart back in it,
// just before the search for new contacts. The pass itself walks the whole list of bodies three times, where
// a busy game's world holds some forty bodies and four movers: it is shown only the movers that are not
// alone, and left out when there are none. Any other world's step is the library's own. These stand in for
// the library's functions while its step calls them through its symbol table, and call the library's own,
// found after the program's in the same table.
namespace {

template <class Function>
Function LibraryOwn(const char* symbol) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

using WorldSolve = void (*)(b2World*, const b2TimeStep&);
using FindContacts = void (*)(b2ContactManager*);

// Orders bodies of the stepping world as its list holds them (see ForcedBodies::made).
struct ListedBefore {
    const std::vector<uint64_t>& made;
    bool operator()(b2Body* x, b2Body* y) const {
        return made[x->GetUserData().pointer] > made[y->GetUserData().pointer];
    }
};

}  // namespace

void b2World::Solve(const b2TimeStep& step) {
    static const WorldSolve library = LibraryOwn<WorldSolve>("_ZN7b2World5SolveERK10b2TimeStep");
    const forge::eng::ForcedBodies& stepping = forge::eng::SteppingForced();
    // The game's worlds never let Box2D put a body to sleep.
    if (stepping.world != this || m_allowSleep) return library(this, step);
    forge::eng::ApartBodies& apart = forge::eng::SolvedApart();
    apart.alone.clear();
    apart.joined.clear();
    apart.held.clear();
    // Of Box2D's seeds (awake, switched on, not static), the dynamic simulated ones: alone when no joint
    // holds the body and no contact of it is a touching, switched-on one between two solid fixtures.
    constexpr uint16 kSeed = b2Body::e_awakeFlag | b2Body::e_enabledFlag;
    constexpr uint32 kSolid = b2Contact::e_enabledFlag | b2Contact::e_touchingFlag;
    const float h = step.dt;
    for (b2Body* b : *stepping.listed) {
        bool alone = (b->m_flags & kSeed) == kSeed && b->m_type == b2_dynamicBody && !b->m_jointList;
        for (const b2ContactEdge* ce = b->m_contactList; ce && alone; ce = ce->next) {
            const b2Contact* contact = ce->contact;
            alone = (contact->m_flags & kSolid) != kSolid || contact->m_fixtureA->m_isSensor ||
                    contact->m_fixtureB->m_isSensor;
        }
        if (!alone) {
            apart.joined.push_back(b);
            continue;
        }
        // The island's sums for its one body. The contact solver's passes change nothing with no contact.
        b->m_islandIndex = 0;
        b2Vec2 c = b->m_sweep.c;
        float a = b->m_sweep.a;
        b2Vec2 v = b->m_linearVelocity;
        float w = b->m_angularVelocity;
        b->m_sweep.c0 = b->m_sweep.c;
        b->m_sweep.a0 = b->m_sweep.a;
        v += h * b->m_invMass * (b->m_gravityScale * b->m_mass * m_gravity + b->m_force);
        w += h * b->m_invI * b->m_torque;
        v *= 1.0f / (1.0f + h * b->m_linearDamping);
        w *= 1.0f / (1.0f + h * b->m_angularDamping);
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            const float ratio = b2_maxTranslation / translation.Length();
            v *= ratio;
        }
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) {
            const float ratio = b2_maxRotation / b2Abs(rotation);
            w *= ratio;
        }
        c += h * v;
        a += h * w;
        b->m_sweep.c = c;
        b->m_sweep.a = a;
        b->m_linearVelocity = v;
        b->m_angularVelocity = w;
        // The transform, with the sine and cosine of an angle of 0 found without the call, as in
        // SynchronizeFixtures above.
        if (a == 0.0f) {
            b->m_xf.q.s = a;
            b->m_xf.q.c = 1.0f;
        } else {
            b->m_xf.q.Set(a);
        }
        b->m_xf.p = b->m_sweep.c - b2Mul(b->m_xf.q, b->m_sweep.localCenter);
        b->m_flags &= ~b2Body::e_awakeFlag;
        apart.alone.push_back(b);
    }
    // In a world whose only bodies that move are its movers, and with no time-of-impact pass, Box2D's pass
    // needs to see no other body.
    const bool bare = *stepping.kinematic == 0 && !m_continuousPhysics;
    if (apart.alone.empty() && !bare) return library(this, step);
    apart.world = this;
    if (bare && apart.joined.empty() && m_jointCount == 0) {
        // The pass would only sweep the lone bodies' fixtures and look for new contacts. Left out, it leaves
        // the island marks of bodies and contacts not in this step's islands as the last step left them:
        // only the pass itself reads them, clearing them first, and the time-of-impact pass, which is off.
        m_contactManager.FindNewContacts();
        return;
    }
    if (!bare) {
        library(this, step);
        // Box2D's pass always ends in the search for new contacts, which puts the bodies back.
        apart.world = nullptr;
        return;
    }
    // The pass walks the world's list three times (to clear the island marks, to find the seeds and to sweep
    // what moved), and only the other movers can be found or moved by it: static bodies join islands through
    // contacts and joints alone, and switched-off bodies take part in nothing. The list is cut down to those
    // movers, in its own order, while the pass runs. Box2D clears a static body's island mark after each
    // island it joined, but not when a body is made static: the marks of the static bodies the movers touch
    // are cleared here, as the pass would have cleared them.
    for (b2Body* b : apart.joined) {
        for (b2ContactEdge* ce = b->m_contactList; ce; ce = ce->next)
            if (ce->other->m_type == b2_staticBody) ce->other->m_flags &= ~b2Body::e_islandFlag;
        for (b2JointEdge* je = b->m_jointList; je; je = je->next)
            if (je->other->m_type == b2_staticBody) je->other->m_flags &= ~b2Body::e_islandFlag;
    }
    b2Body* const head = m_bodyList;
    apart.links.clear();
    for (size_t i = 0; i < apart.joined.size(); ++i) {
        apart.links.push_back(apart.joined[i]->m_next);
        apart.joined[i]->m_next = i + 1 < apart.joined.size() ? apart.joined[i + 1] : nullptr;
    }
    m_bodyList = apart.joined.empty() ? nullptr : apart.joined.front();
    library(this, step);
    apart.world = nullptr;
    m_bodyList = head;
    for (size_t i = 0; i < apart.joined.size(); ++i) apart.joined[i]->m_next = apart.links[i];
}

// The end of Box2D's island pass (see above): the bodies solved apart go back in it, awake and marked as
// moved in the step, and the fixtures of every moved body are swept in the order of the world's list, as the
// pass would have swept them, before the library's search.
void b2ContactManager::FindNewContacts() {
    static const FindContacts library = LibraryOwn<FindContacts>("_ZN16b2ContactManager15FindNewContactsEv");
    forge::eng::ApartBodies& apart = forge::eng::SolvedApart();
    if (apart.world && &apart.world->m_contactManager == this) {
        apart.world = nullptr;
        const ListedBefore listedBefore{*forge::eng::SteppingForced().made};
        for (b2Body* b : apart.alone) b->m_flags |= b2Body::e_awakeFlag | b2Body::e_islandFlag;
        auto held = apart.held.begin();
        for (b2Body* b : apart.alone) {
            for (; held != apart.held.end() && listedBefore(*held, b); ++held) (*held)->SynchronizeFixtures();
            b->SynchronizeFixtures();
        }
        for (; held != apart.held.end(); ++held) (*held)->SynchronizeFixtures();
    }
    library(this);
}

namespace forge::eng {

namespace {

// Box2D asserts (and aborts) on degenerate input, so every value from outside is made safe here first.
constexpr float kMinExtent = 0.001f;
constexpr float kMinMass = 1e-4f;
constexpr float kMaxMass = 1e6f;
constexpr float kMaxRayDistance = 1e6f;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
float Extent(float v) { return Finite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }
float NonNegative(float v) { return Finite(v) ? std::max(v, 0.0f) : 0.0f; }
float ClampMass(float v) { return Finite(v) ? std::clamp(v, kMinMass, kMaxMass) : 1.0f; }

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

const std::vector<ColliderId> kNoColliders;
const ColliderDef kNoColliderDef;

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct BodySlot {
        uint32_t generation = 0;
        bool live = false;
        b2Body* body = nullptr;  // null while parked (see ParkIfBare)
        BodyDef def;
        std::vector<ColliderId> colliders;
        // Steps in a row the body came out of as the step before left it (see Rest); set aside from the
        // steps while `resting`.
        int stillSteps = 0;
        bool resting = false;
        uint64_t print = 0;       // the fingerprint after the last step
        b2Vec2 push{};            // the forces added for the coming step, summed
        bool pushed = false;
        b2Vec2 heldPush{};        // those of the last step
        bool heldPushed = false;
        bool mover = false;       // listed in `movers`
        bool kinematic = false;   // counted in `kinematicBodies`
    };
    // A parked body's placement and speed, to be made again with: kept out of the slots, whose size every
    // look-up of a body works with.
    struct Parked {
        uint32_t index = 0;
        b2Vec2 position{};
        float angle = 0.0f;
        b2Vec2 velocity{};
        float spin = 0.0f;
    };
    struct ColliderSlot {
        uint32_t generation = 0;
        bool live = false;
        b2Fixture* fixture = nullptr;  // null while disabled
        BodyId body;
        ColliderDef def;
        uint64_t serial = 0;           // creation order: ties in queries and event order follow it
    };
    // A trigger pair, keyed by the two colliders' serials (lower first).
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Pair {
        PairKey key;
        ColliderId a, b;
        bool entered = false;  // Enter has been handed out
    };

    explicit Impl(const PhysicsWorldDef& d) : def(d), world(ToB2(d.gravity)) {
        if (!(def.fixedStep > 0.0f) || !Finite(def.fixedStep)) def.fixedStep = 0.02f;
        world.SetContactListener(this);
        world.SetContactFilter(this);
        meets.fill(~0u);
        // Box2D never puts a body to sleep by itself: a sleeping body would miss a trigger that is moved
        // onto it, and its slowing speed would be cut to zero. Bodies held still are set aside instead
        // (see Rest), and woken by any change.
        world.SetAllowSleeping(false);
        // Collisions are found at the end of each step only, with no time-of-impact pass: nothing here moves
        // fast enough to pass through a collider within one step, and the pass cost a few per cent of a busy
        // game's frame. A box that sinks into another by more than about half of their two thicknesses is
        // pushed out on the far side: a cart (0.45 tall) passes through the thinnest barrier (0.3) from about
        // 0.4 a step, and the fastest cart, on a researched belt with the speed-up on, moves 0.34 a step
        // (0.38 where two floors' belts overlap).
        world.SetContinuousPhysics(false);
    }

    PhysicsWorldDef def;
    b2World world;
    std::vector<BodySlot> bodies;
    std::vector<Parked> parked;  // a few dozen at most, rarely looked at
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    uint64_t nextSerial = 1;
    double accumulator = 0.0;
    bool stepping = false;  // inside a step, its hooks or its trigger events

    std::array<uint32_t, kMaxLayers> meets{};  // bit j of meets[i]: layers i and j meet

    std::vector<uint32_t> movers;   // the live dynamic simulated bodies, by slot: those Rest looks at
    std::vector<uint32_t> resting;  // bodies set aside from the steps (and some woken since)
    std::vector<BodyId> disturbed;  // bodies changed since the last step while some were set aside
    // The bodies that may carry a force when a step ends: the movers' Box2D bodies, in the same order,
    // and those that stopped being movers since the last step while they lived on (some may have gone
    // since), alive as the step begins.
    std::vector<b2Body*> moverBodies;
    std::vector<BodyId> leftMovers;
    std::vector<b2Body*> leftBodies;
    // moverBodies in the order of Box2D's list, as of these body edits and makings: the order moves only
    // when a body joins or leaves the movers or a body is made.
    std::vector<b2Body*> listedMovers;
    uint64_t listedEdits = UINT64_MAX;
    uint64_t listedMade = UINT64_MAX;
    // By slot: when Box2D made the slot's body, counting up (see ForcedBodies).
    std::vector<uint64_t> made;
    uint64_t madeCount = 0;
    size_t kinematicBodies = 0;  // live and simulated

    std::vector<Pair> pairs;  // by key: a few dozen at most, walked every step, rarely changed
    std::vector<std::pair<ColliderId, ColliderId>> exits;
    std::vector<std::pair<ColliderId, ColliderId>> ending;  // the exits being handed out
    uint64_t pairEdits = 0;  // moves on whenever a pair is added or dropped
    // Moves on whenever a body is made or destroyed or its type or simulation changes.
    uint64_t bodyEdits = 0;
    std::unique_ptr<const TriggerHandler> handler;
    // Handlers replaced inside a step: one may be running still (a handler that replaces itself runs to
    // its end). They go once the step is over.
    std::vector<std::unique_ptr<const TriggerHandler>> retired;
    StepHook before, after;

    // An empty handle (generation 0) resolves to nothing without a check of its own: a slot is live only
    // with a generation from 1 on.
    BodySlot* Get(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const BodySlot* Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }
    ColliderSlot* Get(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        ColliderSlot& s = colliders[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const ColliderSlot* Get(ColliderId id) const { return const_cast<Impl*>(this)->Get(id); }

    // Where the pair of that key is, or would go.
    size_t PairAt(const PairKey& key) const {
        return static_cast<size_t>(std::lower_bound(pairs.begin(), pairs.end(), key,
                                                    [](const Pair& p, const PairKey& k) { return p.key < k; }) -
                                   pairs.begin());
    }
    bool Paired(const PairKey& key) const {
        const size_t at = PairAt(key);
        return at < pairs.size() && pairs[at].key == key;
    }

    ColliderId IdOf(b2Fixture* f) const {
        auto index = static_cast<uint32_t>(f->GetUserData().pointer);
        return {index, colliders[index].generation};
    }

    // Mass comes from the body's definition, not from collider areas: densities only place the centre of
    // mass and shape the inertia, which are then scaled to the wanted mass.
    void ApplyMass(BodySlot& s) {
        if (!s.body || s.body->GetType() != b2_dynamicBody) return;
        Disturb(s);
        s.body->ResetMassData();
        b2MassData md;
        s.body->GetMassData(&md);
        float computed = 0.0f;
        for (b2Fixture* f = s.body->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData fm;
            f->GetShape()->ComputeMass(&fm, f->GetDensity());
            computed += fm.mass;
        }
        if (computed > 0.0f) {
            float k = s.def.mass / computed;
            md.mass = s.def.mass;
            md.I *= k;
        } else {
            md = {s.def.mass, b2Vec2_zero, 0.0f};
        }
        s.body->SetMassData(&md);
    }

    void BuildFixture(ColliderId id) {
        ColliderSlot& c = colliders[id.index];
        BodySlot& b = bodies[c.body.index];
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (c.def.shape == ColliderShape::Box) {
            box.SetAsBox(c.def.size.x * 0.5f, c.def.size.y * 0.5f, ToB2(c.def.offset), c.def.angle * kRadiansPerDegree);
            fd.shape = &box;
        } else {
            circle.m_p = ToB2(c.def.offset);
            circle.m_radius = c.def.radius;
            fd.shape = &circle;
        }
        fd.isSensor = c.def.isTrigger;
        fd.friction = c.def.friction;
        fd.density = 1.0f;
        fd.userData.pointer = id.index;
        Unpark(b);
        Disturb(b);
        c.fixture = b.body->CreateFixture(&fd);
        ApplyMass(b);
    }

    // Box2D reports the end of every touching contact of the fixture from inside DestroyFixture.
    void DropFixture(ColliderSlot& c) {
        if (!c.fixture) return;
        BodySlot& b = bodies[c.body.index];
        Disturb(b);
        b.body->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        ApplyMass(b);
    }

    // A static body without a fixture touches nothing and nothing Box2D works out depends on it, yet Box2D's
    // step walks every body of its world three times: colliders switched off (pooled belts and racks) leave
    // a few dozen such bodies behind. Those are taken out of Box2D's world, their placement and speed kept,
    // and made again as they were whenever anything asks for them or a collider is put on them. Where a
    // static body stands in Box2D's list of bodies changes nothing: its step starts islands only from bodies
    // that move, reaches static ones through their contacts alone, and sweeps only bodies that move.
    // Made again, the body is the one taken out: the same type, settings, placement and speed, no fixtures
    // and no contacts, no mass, and its centre where it stands (where a static body's is once a fixture
    // came or went).
    void ParkIfBare(BodySlot& s) {
        if (!s.live || !s.body || s.def.type != BodyType::Static || s.body->GetFixtureList()) return;
        parked.push_back({static_cast<uint32_t>(&s - bodies.data()), s.body->GetPosition(),
                          s.body->GetAngle(), s.body->GetLinearVelocity(), s.body->GetAngularVelocity()});
        world.DestroyBody(s.body);
        s.body = nullptr;
    }

    // Takes the slot's parked placement and speed off the list.
    Parked Unlist(const BodySlot& s) {
        const auto index = static_cast<uint32_t>(&s - bodies.data());
        auto at =
            std::find_if(parked.begin(), parked.end(), [index](const Parked& p) { return p.index == index; });
        const Parked p = *at;
        *at = parked.back();
        parked.pop_back();
        return p;
    }

    void Unpark(BodySlot& s) {
        if (s.body || !s.live) return;
        const Parked p = Unlist(s);
        b2BodyDef bd;
        bd.type = ToB2(s.def.type);
        bd.position = p.position;
        bd.angle = p.angle;
        bd.linearVelocity = p.velocity;
        bd.angularVelocity = p.spin;
        bd.linearDamping = s.def.linearDrag;
        bd.angularDamping = s.def.angularDrag;
        bd.fixedRotation = s.def.fixedRotation;
        bd.enabled = s.def.simulated;
        s.body = MakeBody(bd, p.index);
    }

    // Box2D's body for the slot at `index`, its making counted (see `made`).
    b2Body* MakeBody(b2BodyDef& bd, uint32_t index) {
        bd.userData.pointer = index;
        if (made.size() <= index) made.resize(bodies.size());
        made[index] = ++madeCount;
        return world.CreateBody(&bd);
    }

    // The slot's Box2D body, made again first when parked.
    b2Body* Body(BodySlot& s) {
        Unpark(s);
        return s.body;
    }

    void Rebuild(ColliderId id) {
        ColliderSlot& c = colliders[id.index];
        if (!c.fixture) return;
        DropFixture(c);
        BuildFixture(id);
    }

    static void Sanitize(ColliderDef& d) {
        if (!Finite(d.offset)) d.offset = {};
        if (!Finite(d.angle)) d.angle = 0.0f;
        d.size = {Extent(d.size.x), Extent(d.size.y)};
        d.radius = Extent(d.radius);
        d.friction = NonNegative(d.friction);
    }

    static bool InRange(int layer) { return layer >= 0 && layer < kMaxLayers; }
    bool Meet(int a, int b) const { return !InRange(a) || !InRange(b) || (meets[a] >> b & 1u) != 0; }

    // Contact filter: called by Box2D when two fixtures' boxes start to overlap and after a refilter. Our
    // fixtures all keep Box2D's default filter data (one category, meeting every category, no group), which
    // its own filter always lets meet: the layers are the only filter.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return Meet(colliders[IdOf(fa).index].def.layer, colliders[IdOf(fb).index].def.layer);
    }

    // Contacts of every fixture are filtered again at the next step.
    void RefilterAll() {
        DisturbAll();
        for (ColliderSlot& c : colliders)
            if (c.live && c.fixture) c.fixture->Refilter();
    }

    // Contact listener: called by Box2D inside Step and inside fixture and body destruction. It only
    // records; nothing of the caller runs here.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        ColliderId a = IdOf(fa), b = IdOf(fb);
        uint64_t sa = colliders[a.index].serial, sb = colliders[b.index].serial;
        if (sb < sa) {
            std::swap(a, b);
            std::swap(sa, sb);
        }
        const PairKey key{sa, sb};
        const size_t at = PairAt(key);
        if (at < pairs.size() && pairs[at].key == key) return;
        pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at), Pair{key, a, b, false});
        ++pairEdits;
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Only a trigger's contacts make pairs, and a fixture stays a trigger or not for its life (a change
        // builds it anew).
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        uint64_t sa = colliders[IdOf(fa).index].serial, sb = colliders[IdOf(fb).index].serial;
        const PairKey key{std::min(sa, sb), std::max(sa, sb)};
        const size_t at = PairAt(key);
        if (at == pairs.size() || pairs[at].key != key) return;
        // A pair that ends before its Enter was handed out is dropped whole: nobody hears of it.
        if (pairs[at].entered) exits.emplace_back(pairs[at].a, pairs[at].b);
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(at));
        ++pairEdits;
    }

    [[gnu::always_inline]] void Call(const TriggerEvent& e) {
        const TriggerHandler* h = handler.get();
        if (!h) return;
        // GuardedCall written out, so that it goes in line in the hand-out, which makes this call for
        // every side of every overlap in every step.
        try {
            (*h)(e);
        } catch (const std::exception& x) {
            LogCaughtException(x);
        } catch (...) {
            LogCaughtUnknown();
        }
    }

    // Both sides of an event, each while both colliders live.
    void Deliver(TriggerPhase phase, ColliderId a, ColliderId b) {
        if (!Get(a) || !Get(b)) return;
        Call({phase, a, b});
        if (!Get(a) || !Get(b)) return;
        Call({phase, b, a});
    }

    // The same for a pair that is in `pairs` as the call begins. Its colliders are live while it is there:
    // what ends one (destroying, disabling, rebuilding it) ends its touching contacts first, and so the pair.
    // Only a handler that changed the pairs can have changed anything the check above looks at; a Stay
    // also goes unheard on the second side once the pair has ended (Dispatch).
    void DeliverPaired(TriggerPhase phase, ColliderId a, ColliderId b) {
        const uint64_t edits = pairEdits;
        Call({phase, a, b});
        if (pairEdits != edits && (!Get(a) || !Get(b))) return;
        Call({phase, b, a});
    }

    // Exits first (those of the last step and those caused since by changes), then Enter for new pairs
    // and Stay for every pair that overlaps after the step, in the pairs' creation order.
    void Dispatch() {
        // Exits a handler causes meanwhile wait in `exits` for the next hand-out; the two lists trade
        // places so that neither is given back to the heap between steps.
        if (!exits.empty()) {
            ending.swap(exits);
            for (const auto& [a, b] : ending) Deliver(TriggerPhase::Exit, a, b);
            ending.clear();
        }
        // The pairs in key order. Only Box2D's step adds pairs (a handler cannot step the world), so a walk
        // meets exactly the pairs there were when it began, less those a handler has ended; while no pair
        // was dropped the walk's place still stands, otherwise it goes on after the key last handed out.
        // Only adding or dropping a pair moves `pairEdits` on, and only that changes the list: while it
        // stands still, so do the list's place and length.
        uint64_t edits = pairEdits;
        Pair* list = pairs.data();
        size_t count = pairs.size();
        auto moved = [&] {
            edits = pairEdits;
            list = pairs.data();
            count = pairs.size();
        };
        size_t at = 0;
        while (at < count) {
            const PairKey key = list[at].key;
            if (!list[at].entered) {
                list[at].entered = true;
                const Pair p = list[at];
                DeliverPaired(TriggerPhase::Enter, p.a, p.b);
                if (pairEdits != edits) {
                    moved();
                    at = PairAt(key);  // or the first one after it, when it is gone
                    if (at == count || list[at].key != key) continue;
                }
            }
            // Stay, as DeliverPaired hands it out and heard on the second side only while the pair lasts;
            // the common case (no handler changed the pairs) takes the shortest way.
            const ColliderId a = list[at].a, b = list[at].b;
            Call({TriggerPhase::Stay, a, b});
            if (pairEdits == edits) {
                Call({TriggerPhase::Stay, b, a});
                if (pairEdits == edits) {
                    ++at;
                    continue;
                }
            } else if (Get(a) && Get(b) && Paired(key)) {
                Call({TriggerPhase::Stay, b, a});
            }
            moved();
            at = PairAt(key);
            if (at < count && list[at].key == key) ++at;
        }
    }

    // A body held still (at rest, or pushed against something static that holds it) comes out of every
    // step exactly as it went in once the step is the same each time: Box2D works out a body whose only
    // solid contacts are with static bodies from its own state, its contacts and the force on it alone.
    // So a dynamic body that came out of two steps in a row with the same state, contacts and force as the
    // step before, at a speed of exactly zero, is set aside: Box2D skips a body that is not awake, and its
    // contacts with static colliders. It takes part again (with the force it was given meanwhile) as soon
    // as anything could step differently: a change to it or to a body it has or gains a contact with,
    // another force than the one it is held by, or a solid contact with another moving body.

    static bool StandsStill(const b2Body& b) {
        const b2Vec2 v = b.GetLinearVelocity();
        const float w = b.GetAngularVelocity();
        return v.x == 0.0f && v.y == 0.0f && w == 0.0f && !std::signbit(v.x) && !std::signbit(v.y) &&
               !std::signbit(w);
    }

    static bool Solid(const b2Contact& k) { return !k.GetFixtureA()->IsSensor() && !k.GetFixtureB()->IsSensor(); }

    // A solid contact with a body that may move couples the two bodies' steps.
    static bool TouchesMovingBody(const b2Body& b) {
        for (const b2ContactEdge* e = b.GetContactList(); e; e = e->next)
            if (e->other->GetType() != b2_staticBody && Solid(*e->contact)) return true;
        return false;
    }

    // Everything of the body and its contacts that the next step reads, or none when it is not a body that
    // may be set aside (moving, or touching another body that may move).
    static std::optional<uint64_t> Fingerprint(const b2Body& b) {
        if (!StandsStill(b)) return std::nullopt;
        uint64_t h = 0x9e3779b97f4a7c15ull;
        auto mix = [&h](const void* data, size_t size) {
            static_assert(sizeof(b2Transform) % 4 == 0 && sizeof(b2Manifold) % 4 == 0 && sizeof(void*) % 4 == 0);
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i + 4 <= size; i += 4) {
                uint32_t word;
                std::memcpy(&word, bytes + i, 4);
                h = (h ^ word) * 0x100000001b3ull;
                h ^= h >> 29;
            }
        };
        mix(&b.GetTransform(), sizeof(b2Transform));
        const b2Vec2 c = b.GetWorldCenter();
        const float a = b.GetAngle();
        mix(&c, sizeof c);
        mix(&a, sizeof a);
        for (const b2ContactEdge* e = b.GetContactList(); e; e = e->next) {
            const b2Contact* k = e->contact;
            const bool solid = Solid(*k);
            if (solid && e->other->GetType() != b2_staticBody) return std::nullopt;
            const uint32_t flags = static_cast<uint32_t>(k->IsTouching()) << 1 | static_cast<uint32_t>(k->IsEnabled());
            mix(&k, sizeof k);
            mix(&flags, sizeof flags);
            if (solid) mix(k->GetManifold(), sizeof(b2Manifold));
        }
        return h;
    }

    static bool SameBits(b2Vec2 a, b2Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    void Wake(BodySlot& s) {
        s.stillSteps = 0;
        if (!s.resting) return;
        s.resting = false;
        s.body->SetAwake(true);
        // The forces added since the last step, in the order Box2D would have summed them.
        if (s.pushed) s.body->ApplyForceToCenter(s.push, true);
    }

    // Something changed that every body set aside could feel: all of them take part in the next step again.
    void DisturbAll() {
        for (uint32_t i : resting) Wake(bodies[i]);
        resting.clear();
    }

    // Something is about to change about the body `s` (its placement, shape, settings or life). A body set
    // aside feels it only through a contact with `s`, one it has now or one the change makes: the body
    // itself and those it has contacts with take part in the next step again at once, and those its
    // colliders overlap after the change are found before the step (WakeNear).
    void Disturb(BodySlot& s) {
        if (resting.empty()) return;  // none set aside, and none is set aside before WakeNear runs
        if (!s.body) return;          // parked: no fixture, no contact
        if (s.resting) Wake(s);
        for (const b2ContactEdge* e = s.body->GetContactList(); e; e = e->next) {
            BodySlot& other = bodies[e->other->GetUserData().pointer];
            if (other.resting) Wake(other);
        }
        disturbed.push_back({static_cast<uint32_t>(&s - bodies.data()), s.generation});
    }

    // A new contact needs the two colliders' boxes in the broad phase to overlap, and one that could touch
    // needs the shapes to, so a body set aside whose (enlarged) box meets the tight box of a collider
    // changed since the last step takes part in this one.
    void WakeNear() {
        struct Near : b2QueryCallback {
            Impl* m = nullptr;
            bool ReportFixture(b2Fixture* f) override {
                BodySlot& s = m->bodies[f->GetBody()->GetUserData().pointer];
                if (s.resting) m->Wake(s);
                return true;
            }
        } nearby;
        nearby.m = this;
        for (BodyId id : disturbed) {
            const BodySlot* s = Get(id);
            if (!s || !s->body || !s->body->IsEnabled()) continue;
            for (b2Fixture* f = s->body->GetFixtureList(); f; f = f->GetNext())
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                    world.QueryAABB(&nearby, f->GetAABB(child));
        }
        disturbed.clear();
    }

    // Before a step: a body set aside takes part again when it was given another force than the one it
    // is held by, a change came near it, or a moving body came close to it (a solid contact).
    void WakeChanged() {
        WakeNear();
        size_t kept = 0;
        for (uint32_t i : resting) {
            BodySlot& s = bodies[i];
            if (!s.resting) continue;
            if (s.pushed != s.heldPushed || (s.pushed && !SameBits(s.push, s.heldPush)) || TouchesMovingBody(*s.body)) {
                Wake(s);
                continue;
            }
            resting[kept++] = i;
        }
        resting.resize(kept);
    }

    // Keeps `movers` in step with a change of the body's life, type or simulation.
    void Track(uint32_t index) {
        ++bodyEdits;
        BodySlot& s = bodies[index];
        const bool kinematic = s.live && s.def.type == BodyType::Kinematic && s.def.simulated;
        if (kinematic != s.kinematic) {
            s.kinematic = kinematic;
            kinematic ? ++kinematicBodies : --kinematicBodies;
        }
        const bool mover = s.live && s.def.type == BodyType::Dynamic && s.def.simulated;
        if (mover == s.mover) return;
        s.mover = mover;
        auto at = std::lower_bound(movers.begin(), movers.end(), index);
        const auto body = moverBodies.begin() + (at - movers.begin());
        if (mover) {
            movers.insert(at, index);
            moverBodies.insert(body, s.body);
        } else if (at != movers.end() && *at == index) {
            movers.erase(at);
            moverBodies.erase(body);
            if (s.live) leftMovers.push_back({index, s.generation});
        }
    }

    // After a step: counts the steps each moving body came out of as it went in, and sets aside those that
    // did for two.
    void Rest() {
        for (uint32_t i : movers) {
            BodySlot& s = bodies[i];
            if (!s.resting) {
                // A body still moving has no fingerprint: that is asked here, before the call.
                const std::optional<uint64_t> print =
                    s.body->IsAwake() && StandsStill(*s.body) ? Fingerprint(*s.body) : std::nullopt;
                const bool same = print && *print == s.print && s.pushed == s.heldPushed &&
                                  (!s.pushed || SameBits(s.push, s.heldPush));
                s.stillSteps = same ? s.stillSteps + 1 : 0;
                s.print = print.value_or(0);
                s.heldPush = s.push;
                s.heldPushed = s.pushed;
                if (s.stillSteps >= 2) {
                    s.resting = true;
                    s.body->SetAwake(false);
                    resting.push_back(i);
                }
            }
            s.push = b2Vec2_zero;
            s.pushed = false;
        }
    }

    void StepOnce() {
        struct Clear {
            Impl& impl;
            ~Clear() {
                impl.stepping = false;
                impl.retired.clear();
            }
        } clear{*this};
        stepping = true;
        if (before) before();
        WakeChanged();
        leftBodies.clear();
        for (BodyId id : leftMovers)
            if (const BodySlot* s = Get(id); s && s->body)
                leftBodies.push_back(s->body);  // a parked one has none
        leftMovers.clear();
        if (listedEdits != bodyEdits || listedMade != madeCount) {
            listedMovers = moverBodies;
            std::sort(listedMovers.begin(), listedMovers.end(), ListedBefore{made});
            listedEdits = bodyEdits;
            listedMade = madeCount;
        }
        struct Forced {
            explicit Forced(Impl& m) : now(SteppingForced()) {
                now = {&m.world, &m.moverBodies, &m.leftBodies, &m.listedMovers, &m.made, &m.kinematicBodies};
            }
            ~Forced() { now = {}; }
            ForcedBodies& now;
        } forced(*this);
        world.Step(def.fixedStep, kVelocityIterations, kPositionIterations);
        Rest();
        if (after) after();
        Dispatch();
    }

    // Box2D is never locked while our code runs (hooks and handlers run outside b2World::Step), so
    // everything may be changed from them; only stepping again from inside a step is refused.
    bool RefuseNested(const char* what) const {
        if (!stepping) return false;
        EngineLogError(std::string("physics: ") + what + " called from inside a physics step");
        return true;
    }
};

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : impl_(std::make_unique<Impl>(def)) {}

PhysicsWorld::~PhysicsWorld() {
    // Destroying the b2World reports nothing to the listener, but clear it anyway so no callback can
    // reach a half-destroyed Impl.
    impl_->world.SetContactListener(nullptr);
}

int PhysicsWorld::Advance(float seconds) {
    Impl& m = *impl_;
    if (m.RefuseNested("Advance")) return 0;
    if (!(seconds > 0.0f) || !Finite(seconds)) return 0;
    m.accumulator += seconds;
    const double step = m.def.fixedStep;
    // Frame times that add up to a step in decimal (0.019 + 0.001) may fall short in binary by a few ulps;
    // they still make the step.
    constexpr double kSlack = 1e-6;
    int n = 0;
    while (m.accumulator + kSlack >= step) {
        if (n == m.def.maxStepsPerAdvance) {
            m.accumulator = 0.0;
            break;
        }
        m.StepOnce();
        m.accumulator -= step;
        ++n;
    }
    return n;
}

void PhysicsWorld::Step() {
    if (impl_->RefuseNested("Step")) return;
    impl_->StepOnce();
}

float PhysicsWorld::FixedStep() const { return impl_->def.fixedStep; }

uint64_t PhysicsWorld::BodyEdits() const {
    return impl_->bodyEdits;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    Impl& m = *impl_;
    if (!Impl::InRange(layerA) || !Impl::InRange(layerB) || m.Meet(layerA, layerB) == collide) return;
    if (collide) {
        m.meets[layerA] |= 1u << layerB;
        m.meets[layerB] |= 1u << layerA;
    } else {
        m.meets[layerA] &= ~(1u << layerB);
        m.meets[layerB] &= ~(1u << layerA);
    }
    m.RefilterAll();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return impl_->Meet(layerA, layerB); }

void PhysicsWorld::SetTriggerHandler(TriggerHandler handler) {
    if (impl_->stepping && impl_->handler) impl_->retired.push_back(std::move(impl_->handler));
    impl_->handler = handler ? std::make_unique<const TriggerHandler>(std::move(handler)) : nullptr;
}

void PhysicsWorld::SetStepHooks(StepHook before, StepHook after) {
    impl_->before = std::move(before);
    impl_->after = std::move(after);
}

// ---- bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDef& input) {
    Impl& m = *impl_;
    BodyDef def = input;
    if (!Finite(def.position)) def.position = {};
    if (!Finite(def.rotation)) def.rotation = 0.0f;
    if (!Finite(def.velocity)) def.velocity = {};
    def.mass = ClampMass(def.mass);
    def.linearDrag = NonNegative(def.linearDrag);
    def.angularDrag = NonNegative(def.angularDrag);

    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position = ToB2(def.position);
    bd.angle = def.rotation * kRadiansPerDegree;
    bd.linearVelocity = ToB2(def.velocity);
    bd.linearDamping = def.linearDrag;
    bd.angularDamping = def.angularDrag;
    bd.fixedRotation = def.fixedRotation;
    bd.enabled = def.simulated;

    uint32_t index;
    if (!m.freeBodies.empty()) {
        index = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(m.bodies.size());
        m.bodies.emplace_back();
    }
    Impl::BodySlot& s = m.bodies[index];
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.live = true;
    s.def = def;
    s.colliders.clear();
    s.stillSteps = 0;
    s.resting = false;
    s.push = b2Vec2_zero;
    s.pushed = false;
    s.heldPushed = false;
    // A new body has no colliders yet: nothing set aside can feel it (its mass comes with them).
    s.body = m.MakeBody(bd, index);
    m.Track(index);
    m.ApplyMass(s);
    return {index, s.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    Impl::BodySlot* s = m.Get(id);
    if (!s) return;
    // The body's contacts end (and are recorded) while its colliders still resolve.
    m.Disturb(*s);
    if (s->body)
        m.world.DestroyBody(s->body);
    else
        m.Unlist(*s);
    for (ColliderId c : s->colliders) {
        Impl::ColliderSlot& cs = m.colliders[c.index];
        cs.live = false;
        cs.fixture = nullptr;
        m.freeColliders.push_back(c.index);
    }
    s->colliders.clear();
    s->body = nullptr;
    s->live = false;
    m.Track(id.index);
    m.freeBodies.push_back(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }

uint64_t PhysicsWorld::Owner(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? s->def.owner : 0;
}

BodyType PhysicsWorld::Type(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? s->def.type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    auto* s = impl_->Get(id);
    if (!s || s->def.type == type) return;
    impl_->Unpark(*s);
    s->def.type = type;
    impl_->Track(id.index);
    impl_->Disturb(*s);
    s->body->SetType(ToB2(type));
    impl_->ApplyMass(*s);
}

bool PhysicsWorld::IsSimulated(BodyId id) const {
    auto* s = impl_->Get(id);
    return s && s->def.simulated;
}

void PhysicsWorld::SetSimulated(BodyId id, bool simulated) {
    auto* s = impl_->Get(id);
    if (!s || s->def.simulated == simulated) return;
    // A parked body is made again as it stands first, so that Box2D sees the switch itself: switched on,
    // the next step looks for new contacts before anything else, as for any body.
    b2Body* body = impl_->Body(*s);
    s->def.simulated = simulated;
    impl_->Track(id.index);
    impl_->Disturb(*s);
    // Disabling ends the body's contacts at once (recorded as exits for the next hand-out).
    body->SetEnabled(simulated);
}

Vec2 PhysicsWorld::Position(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? FromB2(impl_->Body(*s)->GetPosition()) : Vec2{};
}

void PhysicsWorld::SetPosition(BodyId id, Vec2 position) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(position)) return;
    impl_->Disturb(*s);
    b2Body* body = impl_->Body(*s);
    body->SetTransform(ToB2(position), body->GetAngle());
}

float PhysicsWorld::Rotation(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? impl_->Body(*s)->GetAngle() / kRadiansPerDegree : 0.0f;
}

void PhysicsWorld::SetRotation(BodyId id, float degrees) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(degrees)) return;
    impl_->Disturb(*s);
    b2Body* body = impl_->Body(*s);
    body->SetTransform(body->GetPosition(), degrees * kRadiansPerDegree);
}

bool PhysicsWorld::MovingPlacement(BodyId id, Vec2& position, float& degrees) const {
    auto* s = impl_->Get(id);
    if (!s || !s->def.simulated || s->def.type == BodyType::Static) return false;
    position = FromB2(s->body->GetPosition());
    degrees = s->body->GetAngle() / kRadiansPerDegree;
    return true;
}

Vec2 PhysicsWorld::Velocity(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? FromB2(impl_->Body(*s)->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
    auto* s = impl_->Get(id);
    if (!s || !Finite(velocity)) return;
    impl_->Disturb(*s);
    impl_->Body(*s)->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::Mass(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? s->def.mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    auto* s = impl_->Get(id);
    if (!s) return;
    s->def.mass = ClampMass(mass);
    impl_->ApplyMass(*s);
}

float PhysicsWorld::LinearDrag(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? s->def.linearDrag : 0.0f;
}

void PhysicsWorld::SetLinearDrag(BodyId id, float drag) {
    auto* s = impl_->Get(id);
    if (!s) return;
    b2Body* body = impl_->Body(*s);
    s->def.linearDrag = NonNegative(drag);
    impl_->Disturb(*s);
    body->SetLinearDamping(s->def.linearDrag);
}

bool PhysicsWorld::FixedRotation(BodyId id) const {
    auto* s = impl_->Get(id);
    return s && s->def.fixedRotation;
}

void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
    auto* s = impl_->Get(id);
    if (!s) return;
    b2Body* body = impl_->Body(*s);
    s->def.fixedRotation = fixed;
    impl_->Disturb(*s);
    body->SetFixedRotation(fixed);
    impl_->ApplyMass(*s);
}

void PhysicsWorld::AddForce(BodyId id, Vec2 force) {
    auto* s = impl_->Get(id);
    if (!s || !s->def.simulated || !Finite(force)) return;
    // Only this body feels the force. One set aside keeps it until it wakes or the step is skipped.
    s->push = s->pushed ? s->push + ToB2(force) : b2Vec2_zero + ToB2(force);
    s->pushed = true;
    // One parked is static, which no force moves (Box2D passes it by), and stays parked.
    if (!s->resting && s->body) s->body->ApplyForceToCenter(ToB2(force), true);
}

const std::vector<ColliderId>& PhysicsWorld::Colliders(BodyId id) const {
    auto* s = impl_->Get(id);
    return s ? s->colliders : kNoColliders;
}

// ---- colliders ----

ColliderId PhysicsWorld::CreateCollider(BodyId bodyId, const ColliderDef& input) {
    Impl& m = *impl_;
    Impl::BodySlot* b = m.Get(bodyId);
    if (!b) return {};
    uint32_t index;
    if (!m.freeColliders.empty()) {
        index = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(m.colliders.size());
        m.colliders.emplace_back();
    }
    Impl::ColliderSlot& c = m.colliders[index];
    c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
    c.live = true;
    c.fixture = nullptr;
    c.body = bodyId;
    c.def = input;
    Impl::Sanitize(c.def);
    c.serial = m.nextSerial++;
    ColliderId id{index, c.generation};
    m.bodies[bodyId.index].colliders.push_back(id);
    if (c.def.enabled) m.BuildFixture(id);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& m = *impl_;
    Impl::ColliderSlot* c = m.Get(id);
    if (!c) return;
    m.DropFixture(*c);
    auto& list = m.bodies[c->body.index].colliders;
    list.erase(std::find(list.begin(), list.end(), id));
    c->live = false;
    m.freeColliders.push_back(id.index);
    m.ParkIfBare(m.bodies[c->body.index]);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Get(id) != nullptr; }

uint64_t PhysicsWorld::Owner(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->def.owner : 0;
}

BodyId PhysicsWorld::Body(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->body : BodyId{};
}

const ColliderDef& PhysicsWorld::Definition(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c ? c->def : kNoColliderDef;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl& m = *impl_;
    auto* c = m.Get(id);
    if (!c || c->def.enabled == enabled) return;
    c->def.enabled = enabled;
    if (enabled) {
        m.BuildFixture(id);
    } else {
        m.DropFixture(*c);
        m.ParkIfBare(m.bodies[c->body.index]);
    }
}

// Shape and trigger changes rebuild the fixture: its overlaps end and begin afresh, as Box2D sees them.
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    auto* c = impl_->Get(id);
    if (!c || c->def.isTrigger == isTrigger) return;
    c->def.isTrigger = isTrigger;
    impl_->Rebuild(id);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    auto* c = impl_->Get(id);
    if (!c || c->def.layer == layer) return;
    c->def.layer = layer;
    // Which layers it meets may have changed.
    impl_->Disturb(impl_->bodies[c->body.index]);
    if (c->fixture) c->fixture->Refilter();
}

void PhysicsWorld::SetOffset(ColliderId id, Vec2 offset) {
    auto* c = impl_->Get(id);
    if (!c || !Finite(offset) || c->def.offset == offset) return;
    c->def.offset = offset;
    impl_->Rebuild(id);
}

void PhysicsWorld::SetAngle(ColliderId id, float degrees) {
    auto* c = impl_->Get(id);
    if (!c || !Finite(degrees) || c->def.angle == degrees) return;
    c->def.angle = degrees;
    if (c->def.shape == ColliderShape::Box) impl_->Rebuild(id);
}

void PhysicsWorld::SetSize(ColliderId id, Vec2 size) {
    auto* c = impl_->Get(id);
    if (!c) return;
    Vec2 s{Extent(size.x), Extent(size.y)};
    if (c->def.size == s) return;
    c->def.size = s;
    if (c->def.shape == ColliderShape::Box) impl_->Rebuild(id);
}

void PhysicsWorld::SetRadius(ColliderId id, float radius) {
    auto* c = impl_->Get(id);
    if (!c) return;
    float r = Extent(radius);
    if (c->def.radius == r) return;
    c->def.radius = r;
    if (c->def.shape == ColliderShape::Circle) impl_->Rebuild(id);
}

bool PhysicsWorld::IsActive(ColliderId id) const {
    auto* c = impl_->Get(id);
    return c && c->fixture && impl_->bodies[c->body.index].def.simulated;
}

// ---- queries ----

std::vector<ColliderId> PhysicsWorld::OverlapPointAll(Vec2 point, const LayerFilter& filter) const {
    const Impl& m = *impl_;
    std::vector<ColliderId> result;
    if (!Finite(point)) return result;
    std::vector<std::pair<uint64_t, ColliderId>> found;
    struct Query : b2QueryCallback {
        const Impl* m;
        const LayerFilter* filter;
        b2Vec2 p;
        std::vector<std::pair<uint64_t, ColliderId>>* found;
        bool ReportFixture(b2Fixture* f) override {
            ColliderId id = m->IdOf(f);
            const Impl::ColliderSlot& c = m->colliders[id.index];
            if (filter->Accepts(c.def.layer) && f->TestPoint(p)) found->emplace_back(c.serial, id);
            return true;
        }
    } query;
    query.m = &m;
    query.filter = &filter;
    query.p = ToB2(point);
    query.found = &found;
    b2AABB box;
    box.lowerBound = query.p;
    box.upperBound = query.p;
    m.world.QueryAABB(&query, box);
    std::sort(found.begin(), found.end(), [](auto& l, auto& r) { return l.first < r.first; });
    result.reserve(found.size());
    for (auto& [serial, id] : found) result.push_back(id);
    return result;
}

ColliderId PhysicsWorld::OverlapPoint(Vec2 point, const LayerFilter& filter) const {
    auto all = OverlapPointAll(point, filter);
    return all.empty() ? ColliderId{} : all.front();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                const LayerFilter& filter) const {
    const Impl& m = *impl_;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return std::nullopt;
    distance = std::clamp(distance, 0.0f, kMaxRayDistance);
    float length = std::hypot(direction.x, direction.y);
    Vec2 dir = length > 0.0f ? Vec2{direction.x / length, direction.y / length} : Vec2{};

    // A ray that starts inside a collider meets it at once.
    if (ColliderId inside = OverlapPoint(origin, filter)) {
        return RaycastHit{inside, origin, {-dir.x, -dir.y}, 0.0f, 0.0f};
    }
    if (length == 0.0f || distance == 0.0f) return std::nullopt;
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 p2{origin.x + dir.x * distance, origin.y + dir.y * distance};
    if ((p2 - p1).LengthSquared() <= 0.0f) return std::nullopt;  // too short to survive the float sum

    struct Ray : b2RayCastCallback {
        const Impl* m;
        const LayerFilter* filter;
        std::optional<RaycastHit> hit;
        uint64_t hitSerial = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            ColliderId id = m->IdOf(f);
            const Impl::ColliderSlot& c = m->colliders[id.index];
            if (!filter->Accepts(c.def.layer)) return -1.0f;
            // Equal fractions keep the older collider, whatever order the tree reports them in.
            if (hit && fraction == hit->fraction && c.serial > hitSerial) return fraction;
            hit = RaycastHit{id, FromB2(point), FromB2(normal), 0.0f, fraction};
            hitSerial = c.serial;
            return fraction;
        }
    } ray;
    ray.m = &m;
    ray.filter = &filter;
    m.world.RayCast(&ray, p1, p2);
    if (ray.hit) ray.hit->distance = ray.hit->fraction * distance;
    return ray.hit;
}

}  // namespace forge::eng
