#pragma once
// Value types of the 2D physics world: handles, definitions, query results and trigger events.
// One engine unit is one Box2D metre; angles are degrees, counter-clockwise, as on nodes.

#include <cstdint>
#include <string_view>

#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Math.h"

namespace forge::eng {

// Checked handles: an empty handle (generation 0) names nothing; a handle of a destroyed object stops
// resolving because its slot's generation moves on.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position{};
    float rotation = 0.0f;        // degrees
    Vec2 velocity{};
    float mass = 1.0f;            // dynamic bodies only; clamped to [1e-4, 1e6]
    float linearDrag = 0.0f;      // velocity shrinks by 1 / (1 + step * drag) every step
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool simulated = true;        // false: no motion, no contacts, not found by queries
    uint64_t owner = 0;           // opaque value for the caller (the node binding keeps its handle here)
};

enum class ColliderShape { Box, Circle };

struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec2 offset{};                // centre relative to the body's origin, in the body's frame
    float angle = 0.0f;           // box: degrees relative to the body
    Vec2 size{1.0f, 1.0f};        // box: full width and height
    float radius = 0.5f;          // circle
    bool isTrigger = false;       // overlaps report enter/stay/exit and never push
    bool enabled = true;          // a disabled collider takes part in nothing
    int layer = 0;                // a named layer's index (NameToLayer)
    float friction = 0.4f;
    uint64_t owner = 0;
};

// Which colliders a query considers: one named layer, a mask of layer bits, or all of them.
class LayerFilter {
public:
    // A layer name reads as a filter: Raycast(o, d, 200, "射线交互").
    LayerFilter(std::string_view layer) : mask_(LayerMask(layer)) {}  // NOLINT(google-explicit-constructor)
    LayerFilter(const char* layer) : LayerFilter(std::string_view(layer)) {}  // NOLINT
    static LayerFilter All() { return Mask(~0u); }
    static LayerFilter Mask(uint32_t mask) {
        LayerFilter f;
        f.mask_ = mask;
        return f;
    }
    bool Accepts(int layer) const { return layer >= 0 && layer < kMaxLayers && (mask_ >> layer & 1u) != 0; }

private:
    LayerFilter() = default;
    uint32_t mask_ = 0;
};

struct RaycastHit {
    ColliderId collider;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    float fraction = 0.0f;        // distance / the ray's length (0 for a ray that starts inside)
};

enum class TriggerPhase { Enter, Stay, Exit };

// Delivered once to each side of an overlap: `self` is the collider whose owner is told, `other` the one it
// overlaps. At least one of the two is a trigger.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId self;
    ColliderId other;
};

}  // namespace forge::eng
