#pragma once
// A behaviour is a piece of logic or state attached to a node. The engine calls its steps; game code
// overrides the ones it needs. Include Node.h for the typed lookups.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/fwd.h"

namespace forge::eng {

// After Node::Clone: maps the objects of the original tree to their copies.
class CloneMap {
public:
    void Add(ObjectId original, Object* copy) { map_[original] = copy; }
    Object* Find(ObjectId original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // A handle to an object of the original tree becomes a handle to its copy; others stay as they are.
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        Object* copy = Find(ref.Id());
        return copy ? Ref<T>(static_cast<T*>(copy)) : ref;
    }

private:
    std::unordered_map<ObjectId, Object*> map_;
};

// Every class that is attached or looked up gets a small number, its kind, the first time it is used. A
// behaviour knows its own (concrete) kind; whether it is also a T, and where its T part lies, is found once
// per pair of kinds with a dynamic_cast and remembered, so lookups by class cost two table reads.
using BehaviourKind = uint32_t;
BehaviourKind NewBehaviourKind();
template <class T>
BehaviourKind KindOf() {
    static const BehaviourKind kind = NewBehaviourKind();
    return kind;
}

namespace kinds {
inline constexpr int32_t kUnknown = INT32_MIN;
inline constexpr int32_t kNotA = INT32_MIN + 1;
// A square of side 1 << castsShift, [asked kind][concrete kind]: the offset of the asked class within the
// concrete one, kNotA, or kUnknown. It grows with the kinds handed out, so that every pair of them has its
// place and a lookup is one read; it lives as long as the process.
extern int32_t* casts;
extern uint32_t castsShift;
inline int32_t Offset(BehaviourKind concrete, BehaviourKind asked) {
    if ((concrete | asked) >> castsShift) return kUnknown;
    return casts[(asked << castsShift) | concrete];
}
void Remember(BehaviourKind concrete, BehaviourKind asked, int32_t offset);

// Which trigger steps a kind's class overrides, noted when the class is first attached through Node::Add:
// the physics step hands a trigger event only to behaviours whose class can hear it. A kind never noted
// (and a behaviour not attached through Add) hears them all.
inline constexpr uint8_t kTriggerEnter = 1;
inline constexpr uint8_t kTriggerStay = 2;
inline constexpr uint8_t kTriggerExit = 4;
inline constexpr uint8_t kAllTriggers = kTriggerEnter | kTriggerStay | kTriggerExit;
extern std::vector<uint8_t> triggers;
inline uint8_t Triggers(BehaviourKind kind) { return kind < triggers.size() ? triggers[kind] : kAllTriggers; }
void NoteTriggers(BehaviourKind kind, uint8_t heard);
}  // namespace kinds

class Behaviour : public Object {
public:
    ~Behaviour() override;
    Behaviour* AsBehaviour() final { return this; }

    // The node this behaviour is attached to; valid for the behaviour's whole life.
    Node& GetNode() const { return *node_; }
    bool Enabled() const { return enabled_; }
    // Enabling a behaviour on an active node runs OnEnable (and Start before its next Update); disabling
    // runs OnDisable. A disabled behaviour gets no Update.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enableCalled_; }
    // The registered type name, else the C++ name.
    std::string TypeName() const;

    template <class T>
    T* Get() const;  // defined in Node.h

    // This behaviour as a T (a class it is or derives from), else null: what dynamic_cast<T*> gives.
    template <class T>
    T* As();
    template <class T>
    const T* As() const {
        return const_cast<Behaviour*>(this)->As<T>();
    }
    BehaviourKind Kind() const { return kind_; }

    // Steps, called by the engine on the main thread.
    // Awake runs once, the first time the node is active in the hierarchy, even when the behaviour is disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, before the first Update after the behaviour was enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // At the end of the frame in which the behaviour or its node was destroyed; only for behaviours that woke.
    virtual void OnDestroy() {}

    // Contacts of the node's 2D colliders, called by the physics step after it has finished.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Pointer events, called by the interface pointer dispatcher.
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
    virtual void OnPointerEnter(PointerEventData& /*event*/) {}
    virtual void OnPointerExit(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}

    // Called on a copy made by Node::Clone, once the whole tree is copied and before the copy wakes: turn
    // handles into the original tree into handles into the copy (map.Remap).
    virtual void OnCloned(const CloneMap& /*map*/) {}

protected:
    Behaviour() = default;
    // Copies the fields; the copy starts unattached and not awake.
    Behaviour(const Behaviour& other);

    // Engine behaviours that advance with the frame's animation step (animators, particles, timelines,
    // sounds) call this in their constructor; Animate then runs every frame while they are enabled.
    void JoinAnimationStep() { animated_ = true; }
    // A behaviour of the step whose Animate has nothing to do for now (it does not play) rests: it keeps its
    // place in the step, and the step passes over it without a call until it stops resting.
    void RestInAnimationStep(bool resting);
    // Empty, and defined out of line on purpose: every behaviour that joins the step has a step of its own,
    // and with an empty body in sight the compiler makes the frame's walk test each listed behaviour for it
    // before the call.
    virtual void Animate(float deltaTime);

private:
    friend class Node;
    friend class World;
    using CloneFn = std::unique_ptr<Behaviour> (*)(const Behaviour&);

    Node* node_ = nullptr;
    CloneFn cloneFn_ = nullptr;
    BehaviourKind kind_ = 0;  // 0 until attached, then a kind handed out (KindOf)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyCalled_ = false;
    bool animated_ = false;
    bool animateResting_ = false;  // see RestInAnimationStep
    // Which of Update and LateUpdate the class overrides (both for a behaviour not attached through Add):
    // only those behaviours are listed for the update steps.
    uint8_t steps_ = kUpdateStep | kLateUpdateStep;
    int startIndex_ = -1;
    int updateIndex_ = -1;
    int lateIndex_ = -1;
    int animateIndex_ = -1;

    static constexpr uint8_t kUpdateStep = 1;
    static constexpr uint8_t kLateUpdateStep = 2;
    template <class T>
    static constexpr uint8_t StepsOf();
    // What the table of casts knows about `asked` as each concrete kind: row[kind] for every kind handed
    // out. `asked` is AskedKind of a class; the row holds until the next kind is handed out, which nothing
    // does in the middle of a lookup (a cast and Remember hand out none).
    static const int32_t* CastsRow(BehaviourKind asked) {
        return kinds::casts + (asked << kinds::castsShift);
    }
    // As<T>, with T's kind (AskedKind<T>) and its row found already: a lookup over many behaviours finds
    // them once.
    template <class T>
    std::remove_cv_t<T>* AsAsked(BehaviourKind asked, const int32_t* row);
    template <class U>
    int32_t LearnOffset(BehaviourKind asked);
};

// The kind As<T> looks for (none for the classes every behaviour is).
template <class T>
BehaviourKind AskedKind();

// A class that inherits Behaviour's own Update names it as a member of Behaviour; any override (public or
// not, in the class or a base between) counts as one.
template <class T>
constexpr uint8_t Behaviour::StepsOf() {
    uint8_t steps = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
        steps |= kUpdateStep;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
        steps |= kLateUpdateStep;
    return steps;
}

// A class that inherits Behaviour's own trigger step names it as a member of Behaviour; any override (public
// or not, in the class or a base between) counts as one.
template <class T>
constexpr uint8_t TriggersOf() {
    using Step = void (Behaviour::*)(Collider2D&);
    uint8_t heard = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), Step>; })
        heard |= kinds::kTriggerEnter;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), Step>; })
        heard |= kinds::kTriggerStay;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), Step>; })
        heard |= kinds::kTriggerExit;
    return heard;
}

template <class T>
BehaviourKind AskedKind() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Behaviour> || std::is_same_v<U, Object>) {
        return 0;
    } else {
        return KindOf<U>();
    }
}

template <class T>
T* Behaviour::As() {
    const BehaviourKind asked = AskedKind<T>();
    return AsAsked<T>(asked, CastsRow(asked));
}

template <class T>
std::remove_cv_t<T>* Behaviour::AsAsked(BehaviourKind asked, const int32_t* row) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Behaviour> || std::is_same_v<U, Object>) {
        return this;
    } else {
        if (kind_ == 0) return dynamic_cast<U*>(this);
        int32_t offset = row[kind_];
        if (offset == kinds::kUnknown) [[unlikely]]
            offset = LearnOffset<U>(asked);
        return offset == kinds::kNotA ? nullptr : reinterpret_cast<U*>(reinterpret_cast<char*>(this) + offset);
    }
}

// Kept out of line, so that the table lookup above stays small enough to inline into the lookup loops.
template <class U>
[[gnu::noinline]] int32_t Behaviour::LearnOffset(BehaviourKind asked) {
    U* cast = dynamic_cast<U*>(this);
    const int32_t offset =
        cast ? static_cast<int32_t>(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(this)) : kinds::kNotA;
    kinds::Remember(kind_, asked, offset);
    return offset;
}

}  // namespace forge::eng
