#include "platform/engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>

#include "platform/engine/core/Guard.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {

namespace {

Physics2D*& PhysicsSlot() {
    static Physics2D* current = nullptr;
    return current;
}

float ZAngle(const Quat& q) { return q.EulerAngles().z; }

// Values recomputed from node transforms every step carry rounding; only a real change rebuilds a shape
// (a rebuild ends and restarts its overlaps).
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool NearAngle(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return Near(std::min(d, 360.0f - d) + 360.0f, 360.0f);
}

}  // namespace

// Keeps `list` in the order things joined the physics (their serials) as members come and go.
template <class T>
auto Physics2D::PlaceIn(std::vector<T*>& list, const T& x) {
    return std::lower_bound(list.begin(), list.end(), x.link_.serial,
                            [](const T* a, uint64_t serial) { return a->link_.serial < serial; });
}

template <class T>
void Physics2D::JoinEnabled(std::vector<T*>& list, T& x) {
    if (x.link_.listed) return;
    x.link_.listed = true;
    list.insert(PlaceIn(list, x), &x);
}

template <class T>
void Physics2D::LeaveEnabled(std::vector<T*>& list, T& x) {
    if (!x.link_.listed) return;
    x.link_.listed = false;
    if (auto at = PlaceIn(list, x); at != list.end() && *at == &x) list.erase(at);
}

uint64_t PackOwner(ObjectId id) { return static_cast<uint64_t>(id.slot) << 32 | id.generation; }

Object* ResolveOwner(uint64_t owner) {
    return ResolveObject({static_cast<uint32_t>(owner >> 32), static_cast<uint32_t>(owner)});
}

Physics2D::Physics2D(const PhysicsWorldDef& def) : world_(def) {
    if (!PhysicsSlot()) PhysicsSlot() = this;
    world_.SetStepHooks([this] { SyncTransforms(); }, [this] { PullBodies(); });
    world_.SetTriggerHandler([this](const TriggerEvent& e) { Deliver(e); });
}

Physics2D::~Physics2D() {
    if (loop_) loop_->RemoveHook(hook_);
    for (Rigidbody2D* rb : bodies_) rb->link_.Reset();
    for (Collider2D* c : colliders_) c->link_.Reset();
    if (PhysicsSlot() == this) PhysicsSlot() = nullptr;
}

Physics2D* Physics2D::TryCurrent() { return PhysicsSlot(); }

Physics2D& Physics2D::Current() {
    if (!PhysicsSlot()) throw MissingObjectError("no 2D physics is current");
    return *PhysicsSlot();
}

void Physics2D::MakeCurrent() { PhysicsSlot() = this; }

int Physics2D::Simulate(float seconds) { return world_.Advance(seconds); }

void Physics2D::AttachTo(FrameLoop& loop) {
    if (loop_) loop_->RemoveHook(hook_);
    loop_ = &loop;
    hook_ = loop.AddHook(FramePhase::Physics, [this] { Simulate(Time().deltaTime); });
}

void Physics2D::SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide) {
    world_.SetLayerCollision(NameToLayer(layerA), NameToLayer(layerB), collide);
}

void Physics2D::SyncTransforms() {
    PushBodies();
    ReconcileAll(false);
}

// ---- bodies ----

void Physics2D::Enable(Rigidbody2D& rb) {
    if (!rb.link_.physics) {
        rb.link_.physics = this;
        rb.link_.serial = ++joined_;
        bodies_.push_back(&rb);
    }
    JoinEnabled(enabledBodies_, rb);
    movableStale_ = true;
    Node& n = rb.GetNode();
    auto& link = rb.link_;
    if (!world_.IsValid(link.body)) {
        BodyDef def = rb.def_;
        def.position = n.Position().XY();
        def.rotation = ZAngle(n.Rotation());
        def.owner = PackOwner(rb.Id());
        link.body = world_.CreateBody(def);
    } else {
        world_.SetPosition(link.body, n.Position().XY());
        world_.SetRotation(link.body, ZAngle(n.Rotation()));
        world_.SetSimulated(link.body, rb.def_.simulated);
    }
    NoteSynced(rb, n);
    link.syncedAngle = world_.Rotation(link.body);
    // Colliders already enabled on this node or below now move with this body.
    ReconcileAround(n);
}

void Physics2D::Disable(Rigidbody2D& rb) {
    LeaveEnabled(enabledBodies_, rb);
    movableStale_ = true;
    world_.SetSimulated(rb.link_.body, false);
}

void Physics2D::Release(Rigidbody2D& rb) {
    // Destroying the body takes its colliders with it; those still enabled fall back to static bodies.
    // No collider is carried by it any more (see Collider2D::AttachedRigidbody): every one that notes it is
    // found here, not only those its body holds now, so that no note outlives the rigid body even when
    // its body went another way (through Simulation()).
    for (Collider2D* c : colliders_)
        if (c->link_.carrierBody == &rb) c->link_.carrierBody = nullptr;
    world_.DestroyBody(rb.link_.body);
    LeaveEnabled(enabledBodies_, rb);
    movableStale_ = true;
    std::erase(bodies_, &rb);
    rb.link_.Reset();
    ReconcileAround(rb.GetNode());
}

// A node's placement holds while its version stays (see Node::PlacementVersion), as long as it was worked
// out when the version was read: here it was, for the values just read. In line: the pull after every
// step asks it of every moving body, as it does the two below.
[[gnu::always_inline]] inline void Physics2D::NoteSynced(Rigidbody2D& rb, const Node& n) {
    auto& link = rb.link_;
    link.syncedPosition = n.Position();
    link.syncedRotation = n.Rotation();
    link.syncedPlacement = n.PlacementVersion();
    link.syncedHolds = link.syncedPosition == link.syncedPosition && link.syncedRotation == link.syncedRotation;
}

// A body not enabled is out of the simulation; enabling it again places it where its node is then.
void Physics2D::PushBodies() {
    for (Rigidbody2D* rb : enabledBodies_) {
        auto& link = rb->link_;
        const Node& n = rb->GetNode();
        if (link.syncedHolds && n.PlacementVersion() == link.syncedPlacement) continue;
        const Vec3 p = n.Position();
        const Quat q = n.Rotation();
        if (p == link.syncedPosition && q == link.syncedRotation) {
            link.syncedPlacement = n.PlacementVersion();
            link.syncedHolds = true;
            continue;
        }
        world_.SetPosition(link.body, p.XY());
        world_.SetRotation(link.body, ZAngle(q));
        NoteSynced(*rb, n);
        link.syncedAngle = world_.Rotation(link.body);
    }
}

// Only a body that moves in the world has a place to write back: those listed in movable_, each asked again.
void Physics2D::PullBodies() {
    if (movableStale_ || movableEdits_ != world_.BodyEdits()) {
        movable_.clear();
        for (Rigidbody2D* rb : enabledBodies_)
            if (world_.IsSimulated(rb->link_.body) && world_.Type(rb->link_.body) != BodyType::Static)
                movable_.push_back(rb);
        movableEdits_ = world_.BodyEdits();
        movableStale_ = false;
    }
    for (Rigidbody2D* rb : movable_) {
        auto& link = rb->link_;
        Vec2 pos;
        float angle;
        if (!rb->IsActiveAndEnabled() || !world_.MovingPlacement(link.body, pos, angle)) continue;
        Node& n = rb->GetNode();
        const Vec3 p = n.Position();
        const bool moved = pos != p.XY();
        const bool turned = angle != link.syncedAngle;
        // A body that only moved leaves the shapes of its colliders in its own frame as they were: those
        // reconciled since their node last changed stay so (see KeepReconciled).
        if (moved && !turned) NoteCarried(link.body);
        if (moved) n.SetPosition({pos.x, pos.y, p.z});
        if (turned) {
            const Vec3 e = n.EulerAngles();
            n.SetRotation(Quat::Euler(e.x, e.y, angle));
            link.syncedAngle = angle;
        }
        NoteSynced(*rb, n);
        if (moved && !turned) KeepReconciled();
    }
}

// The colliders a body carries, on its node or below, whose last reconcile still holds.
[[gnu::always_inline]] inline void Physics2D::NoteCarried(BodyId body) {
    carried_.clear();
    for (ColliderId id : world_.Colliders(body)) {
        Collider2D* c = ResolveHandedOut(id);
        if (!c || c->link_.physics != this || !c->link_.reconciled) continue;
        const Node& n = c->GetNode();
        if (c->link_.placement != n.PlacementVersion() || c->link_.layer != n.Layer()) continue;
        carried_.push_back(c);
    }
}

// Moving the body's node changes the placement of every node from it down, but not what a reconcile of
// its colliders reads: the local values between each collider and the body's node, and world scales. The
// new placement is worked out here, as a reconcile would, so a later change of the node is seen again.
[[gnu::always_inline]] inline void Physics2D::KeepReconciled() {
    for (Collider2D* c : carried_) {
        const Node& n = c->GetNode();
        (void)n.LossyScale();
        c->link_.placement = n.PlacementVersion();
    }
    carried_.clear();
}

// ---- colliders ----

void Physics2D::Enable(Collider2D& c) {
    if (!c.link_.physics) {
        c.link_.physics = this;
        c.link_.serial = ++joined_;
        colliders_.push_back(&c);
    }
    JoinEnabled(enabledColliders_, c);
    Reconcile(c);
}

void Physics2D::Disable(Collider2D& c) {
    LeaveEnabled(enabledColliders_, c);
    world_.SetEnabled(c.link_.collider, false);
}

void Physics2D::Release(Collider2D& c) {
    world_.DestroyCollider(c.link_.collider);
    world_.DestroyBody(c.link_.ownBody);
    LeaveEnabled(enabledColliders_, c);
    std::erase(colliders_, &c);
    c.link_.Reset();
}

// Rigid bodies joining or leaving reconcile everything; a collider's own settings reconcile it at once.
// In line: ReconcileAll asks it of every enabled collider in every step.
inline bool Physics2D::ReconcileDue(const Collider2D& c) const {
    const auto& link = c.link_;
    if (!link.reconciled) return true;
    const Node& n = c.GetNode();
    if (link.placement != n.PlacementVersion() || link.layer != n.Layer()) return true;
    if (!link.carrier.Id()) return false;
    // A carrier that notes itself is of this physics and still joined (Release clears the note); its body
    // is asked of the world all the same, as one destroyed through Simulation() leaves the note in place.
    if (const Rigidbody2D* on = link.carrierBody)
        return !(on->link_.listed || on->IsAlive()) || !world_.IsValid(on->link_.body);
    const Rigidbody2D* rb = link.carrier.Get();
    return !rb || rb->link_.physics != this || !world_.IsValid(rb->link_.body);
}

void Physics2D::ReconcileAll(bool everything) {
    if (everything) {
        for (size_t i = 0; i < enabledColliders_.size(); ++i)
            if (Collider2D& c = *enabledColliders_[i]; c.IsActiveAndEnabled()) Reconcile(c);
        return;
    }
    // Before every step most are not due: the list is read again only after a reconcile (which may
    // change it).
    Collider2D* const* list = enabledColliders_.data();
    size_t count = enabledColliders_.size();
    for (size_t i = 0; i < count; ++i) {
        Collider2D& c = *list[i];
        if (!c.IsActiveAndEnabled() || !ReconcileDue(c)) continue;
        Reconcile(c);
        list = enabledColliders_.data();
        count = enabledColliders_.size();
    }
}

// A rigid body joining or leaving changes what carries the colliders on its node and below; the others
// are reconciled there too when due, in the same order as a pass over all of them, the rest having
// nothing to change.
void Physics2D::ReconcileAround(const Node& bodyNode) {
    uint32_t bodyDepth = 0;
    for (const Node* x = bodyNode.Parent(); x; x = x->Parent()) ++bodyDepth;
    // Asked only of a collider not due, whose node is where its last reconcile found it, as deep as noted
    // then: it is on the body's node or below when its ancestor at the body node's depth is that node.
    auto below = [&bodyNode, bodyDepth](const Collider2D& c) {
        if (c.link_.depth < bodyDepth) return false;
        const Node* x = &c.GetNode();
        for (uint32_t d = c.link_.depth; d > bodyDepth && x; --d) x = x->Parent();
        return x == &bodyNode;
    };
    for (size_t i = 0; i < enabledColliders_.size(); ++i) {
        Collider2D& c = *enabledColliders_[i];
        if (c.IsActiveAndEnabled() && (ReconcileDue(c) || below(c))) Reconcile(c);
    }
}

void Physics2D::Reconcile(Collider2D& c) {
    auto& link = c.link_;
    Node& n = c.GetNode();

    // The nearest rigid body of this world on the node or above it carries the collider.
    Rigidbody2D* rb = nullptr;
    for (Node* x = &n; x && !rb; x = x->Parent()) {
        Rigidbody2D* r = x->Get<Rigidbody2D>();
        if (r && r->link_.physics == this && world_.IsValid(r->link_.body)) rb = r;
    }
    BodyId body;
    const Node* bodyNode;
    if (rb) {
        if (link.ownBody) {
            world_.DestroyBody(link.ownBody);  // with the collider, when it was still on it
            link.ownBody = {};
        }
        body = rb->link_.body;
        bodyNode = &rb->GetNode();
    } else {
        const Vec3 p = n.Position();
        const Quat q = n.Rotation();
        if (!world_.IsValid(link.ownBody)) {
            BodyDef def{.type = BodyType::Static, .position = p.XY(), .rotation = ZAngle(q)};
            def.owner = PackOwner(c.Id());
            link.ownBody = world_.CreateBody(def);
        } else if (p != link.syncedPosition || q != link.syncedRotation) {
            world_.SetPosition(link.ownBody, p.XY());
            world_.SetRotation(link.ownBody, ZAngle(q));
        }
        link.syncedPosition = p;
        link.syncedRotation = q;
        body = link.ownBody;
        bodyNode = &n;
    }

    // The shape in the body's frame: the chain of local placements from the collider's node up to the
    // body's node (none when they are the same node), scaled by the body node's world scale, which the
    // body itself does not carry. Built from local values only, so a moving body adds no rounding.
    ColliderDef def;
    c.Shape(def);
    def.isTrigger = c.isTrigger_;
    def.layer = n.Layer();
    def.owner = PackOwner(c.Id());
    const Vec3 scale = n.LossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    def.size = {def.size.x * sx, def.size.y * sy};
    def.radius *= std::max(sx, sy);
    Affine chain;
    Quat turn;
    for (const Node* x = &n; x && x != bodyNode; x = x->Parent()) {
        chain = Affine::FromTRS(x->LocalPosition(), x->LocalRotation(), x->LocalScale()) * chain;
        turn = x->LocalRotation() * turn;
    }
    const Vec3 local = chain.TransformPoint(Vec3(c.offset_));
    const Vec3 bodyScale = bodyNode->LossyScale();
    def.offset = {local.x * bodyScale.x, local.y * bodyScale.y};
    def.angle = ZAngle(turn);

    link.reconciled = true;
    link.placement = n.PlacementVersion();
    link.depth = 0;
    for (const Node* x = n.Parent(); x; x = x->Parent()) ++link.depth;
    link.layer = def.layer;
    link.carrier = rb;
    link.carrierBody = rb;
    if (!world_.IsValid(link.collider) || world_.Body(link.collider) != body) {
        world_.DestroyCollider(link.collider);
        link.collider = world_.CreateCollider(body, def);
        if (!link.collider) link.carrierBody = nullptr;
        if (link.collider) {
            if (hearers_.size() <= link.collider.index) hearers_.resize(link.collider.index + 1);
            Hearers& h = hearers_[link.collider.index];
            h = Hearers{};
            h.generation = link.collider.generation;
            h.collider = &c;
            h.node = &n;
            h.carrier = rb ? &rb->GetNode() : nullptr;
        }
        return;
    }
    const ColliderDef& now = world_.Definition(link.collider);
    world_.SetLayer(link.collider, def.layer);
    world_.SetTrigger(link.collider, def.isTrigger);
    if (!Near(now.offset, def.offset)) world_.SetOffset(link.collider, def.offset);
    if (!NearAngle(now.angle, def.angle)) world_.SetAngle(link.collider, def.angle);
    if (!Near(now.size, def.size)) world_.SetSize(link.collider, def.size);
    if (!Near(now.radius, def.radius)) world_.SetRadius(link.collider, def.radius);
    world_.SetEnabled(link.collider, true);
}

// ---- trigger events and casts ----

// A collider made here is known by its slot; it lives as long as the collider in the physics world.
Collider2D* Physics2D::Resolve(ColliderId id) const {
    if (id.index < hearers_.size() && hearers_[id.index].generation == id.generation && world_.IsValid(id)) {
        Collider2D* c = hearers_[id.index].collider;
        return c->link_.listed || c->IsAlive() ? c : nullptr;  // an enabled one is alive
    }
    Object* owner = ResolveOwner(world_.Owner(id));
    Behaviour* b = owner ? owner->AsBehaviour() : nullptr;
    return b ? b->As<Collider2D>() : nullptr;
}

// False when no behaviour on the collider's node or its rigid body's node can hear `step`; true when one
// may (or the collider is not known here).
bool Physics2D::MayBeHeard(ColliderId id, uint8_t step) const {
    if (id.index >= hearers_.size()) return true;
    const Hearers& h = hearers_[id.index];
    if (h.generation != id.generation) return true;
    return (h.node->TriggerSteps() & step) || (h.carrier && (h.carrier->TriggerSteps() & step));
}

namespace {

void TellOne(Behaviour& b, TriggerPhase phase, Collider2D& other);

// The behaviours of a node that can hear a trigger step now (a handler may add or destroy some); most
// nodes have a few, and most of those hear no trigger at all.
class Hearing {
public:
    Hearing(const Node& node, uint8_t step) {
        for (const auto& b : node.Behaviours())
            if ((kinds::Triggers(b->Kind()) & step) && b->IsAlive()) Add(b->Id());
    }
    // The same, from what a node's ears hold while its list is as they found it.
    template <class Members>
    Hearing(const Members& members, uint8_t step) {
        for (const auto& [b, heard] : members)
            if ((heard & step) && b.Get()) Add(b.Id());
    }
    bool Empty() const { return count_ == 0; }
    // Each of them still there hears of `other`, while it is there.
    void Tell(TriggerPhase phase, const Ref<Collider2D>& other) const {
        for (size_t i = 0; i < count_; ++i) {
            auto* b = static_cast<Behaviour*>(ResolveObject(i < kFew ? few_[i] : many_[i - kFew]));
            Collider2D* o = other.Get();
            if (b && o) TellOne(*b, phase, *o);
        }
    }

private:
    void Add(ObjectId id) {
        if (count_ < kFew)
            few_[count_] = id;
        else
            many_.push_back(id);
        ++count_;
    }
    static constexpr size_t kFew = 4;
    ObjectId few_[kFew];  // the first count_ of them
    std::vector<ObjectId> many_;
    size_t count_ = 0;
};

bool Hears(const Node& node, uint8_t step) {
    for (const auto& b : node.Behaviours())
        if ((kinds::Triggers(b->Kind()) & step) && b->IsAlive()) return true;
    return false;
}

template <class Members>
bool Hears(const Members& members, uint8_t step) {
    for (const auto& [b, heard] : members)
        if ((heard & step) && b.Get()) return true;
    return false;
}

uint8_t StepOf(TriggerPhase phase) {
    if (phase == TriggerPhase::Stay) return kinds::kTriggerStay;
    if (phase == TriggerPhase::Exit) return kinds::kTriggerExit;
    return kinds::kTriggerEnter;
}

}  // namespace

inline bool Physics2D::Unchanged(const Ears& ears, const Node& node) {
    const auto& list = node.Behaviours();
    return ears.count == list.size() && (list.empty() || list.back()->Id() == ears.last);
}

void Physics2D::Listen(Ears& ears, const Node& node) {
    const auto& list = node.Behaviours();
    ears.count = list.size();
    ears.last = list.empty() ? ObjectId{} : list.back()->Id();
    ears.steps = 0;
    ears.members.clear();
    for (const auto& b : list) {
        const uint8_t heard = kinds::Triggers(b->Kind());
        if (!heard || !b->IsAlive()) continue;
        ears.members.emplace_back(b.get(), heard);
        ears.steps |= heard;
    }
}

// The world hands out events of colliders in it only, so a collider made here is known by its slot alone.
// In line: a belt's hearer asks it once a step for every cart on the belt.
[[gnu::always_inline]] inline Collider2D* Physics2D::ResolveHandedOut(ColliderId id) const {
    if (id.index < hearers_.size() && hearers_[id.index].generation == id.generation) {
        Collider2D* c = hearers_[id.index].collider;
        return c->link_.listed || c->IsAlive() ? c : nullptr;  // an enabled one is alive
    }
    return Resolve(id);
}

// The behaviours on the collider's node hear first, then those on its rigid body's node when that is
// another one; the rigid body's node is asked who hears once the collider's own have heard. Most overlaps
// concern nodes where nothing hears the step: nothing would run for them.
//
// A collider made here is known by its slot; it stays on the body it was made on (a reconcile that finds
// another one makes it anew), so the rigid body it moves with is the one noted when it was made, or none once
// that is gone.
void Physics2D::DeliverFully(const TriggerEvent& e) {
    const uint8_t step = StepOf(e.phase);
    const uint32_t index = e.self.index;
    if (index >= hearers_.size() || hearers_[index].generation != e.self.generation) {
        DeliverUnlisted(e, step);
        return;
    }
    Hearers& h = hearers_[index];
    const bool carried = h.carrier && h.carrier != h.node;
    // What the nodes' lists may hear, destroyed members included, answers most events before the ears are
    // looked at; they are brought up to date when next asked, and at once for a collider that Deliver
    // answers from its ears.
    if (!((h.node->TriggerSteps() | (carried ? h.carrier->TriggerSteps() : 0)) & step)) {
        if (!carried && !Unchanged(h.ears, *h.node)) Listen(h.ears, *h.node);
        return;
    }
    if (!Unchanged(h.ears, *h.node)) Listen(h.ears, *h.node);
    if (carried && !Unchanged(h.carrierEars, *h.carrier)) Listen(h.carrierEars, *h.carrier);
    if (!((h.ears.steps | (carried ? h.carrierEars.steps : 0)) & step)) return;
    DeliverListed(e, step, h);
}

namespace {

// GuardedCall written out: one call for a belt's one hearer instead of two.
void TellOne(Behaviour& b, TriggerPhase phase, Collider2D& other) {
    try {
        switch (phase) {
            case TriggerPhase::Enter: b.OnTriggerEnter2D(other); break;
            case TriggerPhase::Stay: b.OnTriggerStay2D(other); break;
            case TriggerPhase::Exit: b.OnTriggerExit2D(other); break;
        }
    } catch (const std::exception& x) {
        LogCaughtException(x);
    } catch (...) {
        LogCaughtUnknown();
    }
}

constexpr size_t kFewHearers = 4;

// Ref::Get written out, so that it stays in line in Deliver, which a belt's every cart takes every step.
[[gnu::always_inline]] inline Behaviour* LiveBehaviour(const Ref<Behaviour>& b) {
    const ObjectId id = b.Id();
    const objects::SlotTable* t = objects::table;
    if (!t || id.slot == 0 || id.slot >= t->slots.size()) return nullptr;
    const objects::Slot& s = t->slots[id.slot];
    return s.alive && s.generation == id.generation ? static_cast<Behaviour*>(s.object) : nullptr;
}

}  // namespace

// With the ears of both nodes as their lists are now. In line: Deliver's one call for a heard event.
[[gnu::always_inline]] inline void Physics2D::DeliverListed(const TriggerEvent& e, uint8_t step, Hearers& h) {
    Collider2D* collider = h.collider;
    if (!collider->link_.listed && !collider->IsAlive()) return;
    if (!collider->link_.carrierBody) {
        // On no rigid body (a belt): its own node's behaviours alone hear, most often one, told at once.
        Behaviour* only = nullptr;
        bool more = false;
        for (const auto& [b, heard] : h.ears.members) {
            if (!(heard & step)) continue;
            Behaviour* live = LiveBehaviour(b);
            if (!live) continue;
            more = only != nullptr;
            if (more) break;
            only = live;
        }
        if (!more) {
            if (!only) return;
            // Handed out only when alive, as an enabled one is.
            if (Collider2D* other = ResolveHandedOut(e.other)) TellOne(*only, e.phase, *other);
            return;
        }
    }
    DeliverToEach(e, step, h);
}

// DeliverListed out of line, for the part of Deliver that goes in line.
void Physics2D::DeliverHeard(const TriggerEvent& e, uint8_t step, Hearers& h) {
    DeliverListed(e, step, h);
}

// In line in the world's call, which hands out every side of every overlap in every step: a collider on its
// rigid body's node or on none (a cart, a belt) whose node's list is as its ears found it is answered from
// the ears alone, the way DeliverFully would answer it; the sides nobody hears cost no call of their own,
// and a belt's one hearer is told without a walk of the ears. A node where nothing listed hears the step
// (a cart's) is passed by before its list is looked at: its last member sits elsewhere in memory, and the
// ears are brought up to date whenever they are next used.
[[gnu::always_inline]] inline void Physics2D::Deliver(const TriggerEvent& e) {
    const uint32_t index = e.self.index;
    if (index < hearers_.size() && hearers_[index].generation == e.self.generation) {
        Hearers& h = hearers_[index];
        const bool alone = !h.carrier || h.carrier == h.node;
        const uint8_t step = StepOf(e.phase);
        if (alone && !(h.node->TriggerSteps() & step)) return;
        if (alone && Unchanged(h.ears, *h.node)) {
            if (!(h.ears.steps & step)) return;
            const Collider2D* collider = h.collider;
            const uint32_t otherIndex = e.other.index;
            if (h.ears.members.size() == 1 && collider->link_.listed && !collider->link_.carrierBody &&
                otherIndex < hearers_.size() && hearers_[otherIndex].generation == e.other.generation &&
                hearers_[otherIndex].collider->link_.listed) {
                // DeliverListed's first way with the one member, which hears the step (the ears do), told of
                // an enabled collider, which is alive.
                if (Behaviour* only = LiveBehaviour(h.ears.members.front().first))
                    TellOne(*only, e.phase, *hearers_[otherIndex].collider);
                return;
            }
            DeliverHeard(e, step, h);
            return;
        }
    }
    DeliverFully(e);
}

// DeliverListed the long way: the collider's node with more than one behaviour hearing, or a rigid body's.
[[gnu::noinline]] void Physics2D::DeliverToEach(const TriggerEvent& e, uint8_t step, Hearers& h) {
    Collider2D* collider = h.collider;
    const Node& node = *h.node;
    Rigidbody2D* rb = collider->AttachedRigidbody();
    Node* carrier = rb && &rb->GetNode() != &node ? &rb->GetNode() : nullptr;
    // Who on the collider's node hears, as they are now: the usual one or two kept here, more the long way.
    ObjectId here[kFewHearers];
    size_t count = 0;
    for (const auto& [b, heard] : h.ears.members) {
        if (!(heard & step) || !b.Get()) continue;
        if (count == kFewHearers) {
            DeliverUnlisted(e, step);
            return;
        }
        here[count++] = b.Id();
    }
    const bool noted = carrier && carrier == h.carrier;
    if (count == 0 && !(carrier && (noted ? Hears(h.carrierEars.members, step) : Hears(*carrier, step)))) return;
    Collider2D* resolved = ResolveHandedOut(e.other);
    if (!resolved) return;  // else alive: an enabled collider is
    const Ref<Collider2D> other = resolved;
    Ref<Node> bodyNode = carrier;
    const ColliderId self = e.self;
    for (size_t i = 0; i < count; ++i) {
        auto* b = static_cast<Behaviour*>(ResolveObject(here[i]));
        Collider2D* o = other.Get();
        if (b && o) TellOne(*b, e.phase, *o);
    }
    Node* n = bodyNode.Get();
    if (!n) return;
    // The handlers may have made colliders (moving the list) or remade this one.
    if (self.index < hearers_.size() && hearers_[self.index].generation == self.generation &&
        hearers_[self.index].carrier == n) {
        Ears& ears = hearers_[self.index].carrierEars;
        if (!Unchanged(ears, *n)) Listen(ears, *n);
        Hearing(ears.members, step).Tell(e.phase, other);
    } else {
        Hearing(*n, step).Tell(e.phase, other);
    }
}

// Events of colliders not made here (a behaviour of another physics on the node's behalf).
void Physics2D::DeliverUnlisted(const TriggerEvent& e, uint8_t step) {
    if (!MayBeHeard(e.self, step)) return;
    Collider2D* collider = Resolve(e.self);
    if (!collider) return;
    Node& node = collider->GetNode();
    Rigidbody2D* rb = collider->AttachedRigidbody();
    Node* carrier = rb && &rb->GetNode() != &node ? &rb->GetNode() : nullptr;
    const Hearing here(node, step);
    if (here.Empty() && !(carrier && Hears(*carrier, step))) return;
    Ref<Collider2D> other = Resolve(e.other);
    if (!other) return;
    Ref<Node> bodyNode = carrier;
    here.Tell(e.phase, other);
    if (Node* n = bodyNode.Get()) Hearing(*n, step).Tell(e.phase, other);
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               const LayerFilter& filter) {
    SyncTransforms();
    auto hit = world_.Raycast(origin, direction, distance, filter);
    if (!hit) return std::nullopt;
    Collider2D* c = Resolve(hit->collider);
    if (!c) return std::nullopt;
    return RaycastHit2D{c, hit->point, hit->normal, hit->distance, hit->fraction};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, const LayerFilter& filter) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    for (ColliderId id : world_.OverlapPointAll(point, filter))
        if (Collider2D* c = Resolve(id)) out.push_back(c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, const LayerFilter& filter) {
    auto all = OverlapPointAll(point, filter);
    return all.empty() ? nullptr : all.front();
}

}  // namespace forge::eng
