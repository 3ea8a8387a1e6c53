#pragma once
// Value types of the 2D physics world: handles, definitions, query results and trigger events.
// One engine unit is one Box2D metre; angles are degrees, counter-clockwise, as on nodes.

#include <cstdint>
#include <string>
#include <string_view>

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
    Vec2 size{1.0f, 1.0f};        // box: full width and height
    float radius = 0.5f;          // circle
    bool isTrigger = false;       // overlaps report enter/stay/exit and never push
    bool enabled = true;          // a disabled collider takes part in nothing
    std::string layer = "Default";
    float friction = 0.4f;
    uint64_t owner = 0;
};

// Which colliders a query considers: one named layer, or all of them.
class LayerFilter {
public:
    LayerFilter(std::string_view layer) : layer_(layer), all_(false) {}  // NOLINT: a layer name reads as a filter
    LayerFilter(const char* layer) : LayerFilter(std::string_view(layer)) {}
    static LayerFilter All() { return LayerFilter(); }
    bool Accepts(std::string_view layer) const { return all_ || layer == layer_; }

private:
    LayerFilter() = default;
    std::string layer_;
    bool all_ = true;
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
