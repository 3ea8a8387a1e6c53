#pragma once
// The 2D physics of the node world: one PhysicsWorld, the rigid bodies and colliders of the nodes in it,
// their placement kept in step with the nodes, and trigger events delivered to the nodes' behaviours.
// The first Physics2D made becomes the current one; bodies and colliders join the current one when they
// are first enabled and stay with it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/fwd.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace forge::eng {

class Rigidbody2D;

// Bodies and colliders in the physics world carry the id of the behaviour that owns them.
uint64_t PackOwner(ObjectId id);
Object* ResolveOwner(uint64_t owner);  // null once the behaviour is gone

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid for this frame; keep a Ref to hold on to it
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
};

class Physics2D {
public:
    explicit Physics2D(const PhysicsWorldDef& def = {});
    // Bodies and colliders still registered keep their settings and lose their physics objects.
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D* TryCurrent();
    // Throws MissingObjectError when there is none.
    static Physics2D& Current();
    void MakeCurrent();

    PhysicsWorld& Simulation() { return world_; }

    // Runs the fixed steps due after `seconds` more of game time; returns how many ran.
    int Simulate(float seconds);
    // Runs Simulate(Time().deltaTime) in the frame loop's physics phase until this object is destroyed.
    // The loop must outlive it.
    void AttachTo(FrameLoop& loop);
    // Gives the physics world the nodes' current placement, layers and settings (done before every step
    // and every cast, so casts see nodes moved earlier in the frame).
    void SyncTransforms();

    // Whether colliders on the two named layers meet (see PhysicsWorld::SetLayerCollision).
    void SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide);

    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, const LayerFilter& filter);
    Collider2D* OverlapPoint(Vec2 point, const LayerFilter& filter);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, const LayerFilter& filter);

private:
    friend class Rigidbody2D;
    friend class Collider2D;

    void Enable(Rigidbody2D& rb);
    void Disable(Rigidbody2D& rb);
    void Release(Rigidbody2D& rb);
    void Enable(Collider2D& c);
    void Disable(Collider2D& c);
    void Release(Collider2D& c);
    // Puts the collider on the body it belongs to now and gives it its current shape and flags.
    void Reconcile(Collider2D& c);
    // Every enabled collider; or (not everything) those whose node, layer or carrying body changed since
    // their last reconcile, the others having nothing to change.
    void ReconcileAll(bool everything = true);
    // The helpers declared inline here are defined in Physics2D.cpp, their only caller.
    inline bool ReconcileDue(const Collider2D& c) const;
    void ReconcileAround(const Node& bodyNode);
    inline void NoteCarried(BodyId body);
    inline void KeepReconciled();
    // Notes the node's placement now as the one the body was last synced with.
    static inline void NoteSynced(Rigidbody2D& rb, const Node& n);
    void PushBodies();
    void PullBodies();
    inline void Deliver(const TriggerEvent& e);
    void DeliverFully(const TriggerEvent& e);
    Collider2D* Resolve(ColliderId id) const;
    bool MayBeHeard(ColliderId id, uint8_t step) const;
    template <class T>
    static auto PlaceIn(std::vector<T*>& list, const T& x);
    template <class T>
    static void JoinEnabled(std::vector<T*>& list, T& x);
    template <class T>
    static void LeaveEnabled(std::vector<T*>& list, T& x);

    PhysicsWorld world_;
    // Every body and collider that joined, in the order they joined; and those of them enabled now, in
    // the same order: the per-step passes only walk the enabled ones (a pool may hold many that are not).
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> enabledBodies_;
    std::vector<Collider2D*> enabledColliders_;
    uint64_t joined_ = 0;
    std::vector<Collider2D*> carried_;  // scratch of PullBodies
    // The enabled bodies that move in the world (simulated, not static), in their order, as of the world's
    // body edits noted here; listed again after those move on or the enabled bodies change. Most enabled
    // bodies of a game wait switched off (pooled carts): the pull after every step passes them by.
    std::vector<Rigidbody2D*> movable_;
    uint64_t movableEdits_ = UINT64_MAX;
    bool movableStale_ = true;
    // By collider slot: the collider made there last, and the nodes that might hear its trigger events
    // (its own and its rigid body's), so that events cost few lookups and most, which nobody hears, none.
    // Who on a node may hear trigger steps: its behaviours whose class hears one, live when worked out, in
    // the node's order. Behaviours join a node's list only at its end and leave it only once destroyed, so
    // while the list has the length and the last member it had then, none joined since (those destroyed
    // since are passed over when told).
    struct Ears {
        size_t count = SIZE_MAX;  // the list's length when worked out (none yet)
        ObjectId last;            // its last member then
        uint8_t steps = 0;        // every step some member hears
        std::vector<std::pair<Ref<Behaviour>, uint8_t>> members;  // with the steps each hears
    };
    struct Hearers {
        uint32_t generation = 0;
        Collider2D* collider = nullptr;
        const Node* node = nullptr;
        const Node* carrier = nullptr;
        Ears ears;         // of node
        Ears carrierEars;  // of carrier
    };
    static inline bool Unchanged(const Ears& ears, const Node& node);
    static void Listen(Ears& ears, const Node& node);
    void DeliverHeard(const TriggerEvent& e, uint8_t step, Hearers& h);
    inline void DeliverListed(const TriggerEvent& e, uint8_t step, Hearers& h);
    void DeliverToEach(const TriggerEvent& e, uint8_t step, Hearers& h);
    void DeliverUnlisted(const TriggerEvent& e, uint8_t step);
    inline Collider2D* ResolveHandedOut(ColliderId id) const;
    std::vector<Hearers> hearers_;
    FrameLoop* loop_ = nullptr;
    int hook_ = 0;
};

}  // namespace forge::eng
