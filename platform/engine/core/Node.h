#pragma once
// A node of the scene graph: a name, an active flag, a layer and a tag, a place among its parent's ordered
// children, a local placement (position, rotation, scale), optional rectangle data for interface nodes, and
// the behaviours attached to it. Nodes belong to a World; they are made with Node::Create (or by
// instantiating a template) and end with World::Destroy. Keep a Ref<Node> across frames, never a pointer.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace forge::eng {

// Placement data of an interface node, relative to its parent's rectangle. The engine keeps it for the
// interface layer, which does the layout maths.
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The local position the interface layer last derived from the fields above. A local position that
    // differs from it was moved through the transform, and the anchored position follows. Not compared.
    Vec2 derivedPosition{};
    bool derived = false;

    constexpr bool operator==(const RectData& o) const {
        return anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot &&
               anchoredPosition == o.anchoredPosition && sizeDelta == o.sizeDelta;
    }
};

// Told of the destruction of the nodes it watches (see Node::WatchDestruction), when it is asked for or
// when an ancestor is destroyed, before the end of the frame frees them.
class DestructionWatcher {
public:
    virtual void NodeDestroyed(Node& node) = 0;

protected:
    ~DestructionWatcher() = default;
};

class Node final : public Object {
public:
    // A new active node in the current world, the last child of `parent` (or a root of the active scene).
    static Node* Create(std::string name, Node* parent = nullptr);
    ~Node() override;

    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // One watcher at most (null: none); a copy of the node is not watched.
    void WatchDestruction(DestructionWatcher* watcher) { destructionWatcher_ = watcher; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active; a destroyed node is never active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes (first time only) and enables the behaviours of every node that becomes active in
    // the hierarchy, parents before children; deactivation disables them.
    void SetActive(bool active);

    Node* Parent() const { return parent_; }
    Node* Root();
    const std::vector<Node*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;  // null when out of range
    // Moves the node under `parent` (null: to the roots), as its last child. With worldPositionStays the
    // node keeps its world position, rotation and scale; without, it keeps its local values. Throws
    // std::invalid_argument when `parent` is the node itself or one of its descendants.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when this node is `ancestor` or lies below it.
    bool IsChildOf(const Node* ancestor) const;

    // The direct child of that name, or the node at a "a/b/c" path below this one (inactive nodes
    // included; the first match in sibling order at every step). Null when there is none.
    Node* Find(std::string_view path) const;
    // Find here first; failing that, the same search from each child in sibling order, depth-first.
    Node* FindDeep(std::string_view nameOrPath) const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (SameBits(localPosition_, p)) return;
        localPosition_ = p;
        PositionChanged();
        if (rect_) MarkLayoutChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { AssignLocalRotation(q.Normalized()); }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { AssignLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (SameBits(localScale_, s)) return;
        localScale_ = s;
        TransformChanged();
    }

    // World placement. It is kept from the last time it was asked for and worked out again only after the
    // node's local values or those of an ancestor (or its place in the tree) changed.
    Vec3 Position() const { return LocalToWorld().t; }
    void SetPosition(Vec3 worldPosition);
    Quat Rotation() const { return Placement().rotation; }
    void SetRotation(Quat worldRotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // The world scale, ignoring the skew that rotated non-uniform parents would give.
    Vec3 LossyScale() const { return Placement().scale; }
    const Affine& LocalToWorld() const { return Placement().matrix; }
    const Affine& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

    // Interface nodes carry rectangle data; other nodes have none (null). The writable forms count as a
    // change of the rectangle (see MarkLayoutChanged).
    RectData* Rect() {
        if (rect_) MarkShapeChanged();
        return rect_.get();
    }
    const RectData* Rect() const { return rect_.get(); }
    RectData& EnsureRect();

    // What the interface layout reads changed here: a rectangle, the position of a node with one, the
    // node's activity, its children or the behaviours enabled on it. Marks the node and its ancestors with
    // the current layout round, so a canvas can tell whether anything below it changed since its last pass.
    void MarkLayoutChanged() {
        ++markCount;
        const uint32_t round = layoutRound;
        for (Node* n = this; n && n->layoutMark_ != round; n = n->parent_) n->layoutMark_ = round;
        MarkChanged();
    }
    // The size or the pivot of the node's rectangle may have changed (its own fields, or its parent).
    void MarkShapeChanged() {
        shapeMark_ = layoutRound;
        MarkLayoutChanged();
    }
    // The last round in which something at or below this node changed.
    uint32_t LayoutMark() const { return layoutMark_; }
    // The same, also counting the nodes made or moved in (which the layout mark leaves out): a subtree whose
    // change mark is older than a layout pass is as that pass left it.
    uint32_t ChangeMark() const { return changeMark_; }
    // The last round in which the node's size or pivot may have changed, which places its children.
    uint32_t ShapeMark() const { return shapeMark_; }
    // Starts a new round (a canvas's layout pass) and returns it.
    static uint32_t NewLayoutRound() { return ++layoutRound; }
    // Moves on with every layout or change mark, in any world: equal numbers mean no node was marked.
    static uint32_t MarkCount() { return static_cast<uint32_t>(markCount); }
    // The marks made so far in full, and their number when this node itself was last marked (layout or
    // change): a node whose number is not above a count read earlier has not been marked since.
    static uint64_t MarksMade() { return markCount; }
    uint64_t LastMarked() const { return lastMarked_; }
    // Moves on whenever a node with a move listener at or below it changes its parent or its place among
    // its siblings, in any world.
    static uint32_t MoveRound() { return moveRound; }
    // Counts of enabled behaviours at or below each node, which they keep themselves: +1 on their node when
    // they start to count, -1 when they stop (a node that moves takes its counts along). Move listeners must
    // hear of moves of their node or of a node above it; the others let the interface's walks pass over the
    // branches without any: layout drivers (layout groups, fitters), drawables (graphics, masks) and what a
    // hit test acts on (graphics that are raycast targets, masks). The node itself keeps the tagged nodes
    // (any tag but "Untagged") active in the hierarchy.
    enum class Counted : uint8_t { MoveListeners, LayoutDrivers, Drawables, ActiveTagged, RaycastTargets };
    void CountBelow(Counted what, int delta) {
        const auto i = static_cast<size_t>(what);
        for (Node* n = this; n; n = n->parent_) n->below_[i] += delta;
    }
    int CountedBelow(Counted what) const { return below_[static_cast<size_t>(what)]; }

    // Changes each time the world placement stops holding (the node's or an ancestor's local values or its
    // place in the tree changed); equal numbers mean an unchanged placement.
    uint32_t PlacementVersion() const { return placementVersion_; }

    // Behaviours in the order they were added; destroyed ones stay listed until the frame ends.
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    // The trigger steps (kinds::kTriggerEnter...) that some behaviour listed here may hear, destroyed ones
    // included: none set means none of them hears that step.
    uint8_t TriggerSteps() const {
        if (triggerSteps_ < 0) {
            uint8_t steps = 0;
            for (const auto& b : behaviours_) steps |= kinds::Triggers(b->Kind());
            triggerSteps_ = steps;
        }
        return static_cast<uint8_t>(triggerSteps_);
    }
    // The first live behaviour that is a T (or derives from it), or null.
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    // Self first, then the descendants depth-first; inactive nodes are skipped unless includeInactive.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    // Self first, then each ancestor.
    template <class T>
    T* GetInParent() const;
    // Attaches a new T. On a node active in the hierarchy it wakes and enables at once.
    template <class T, class... Args>
    T* Add(Args&&... args);
    template <class T>
    T* AddOrGet();

    // A deep copy of this node, its descendants and their behaviours (behaviours that cannot be copied
    // are left out, with an error in the log). The copy keeps the names, wakes as the original would, and
    // is placed under `parent` keeping the original's local values, or with worldPositionStays its world
    // placement. Without a parent it becomes a root at the original's world placement.
    Node* Clone(Node* parent = nullptr, bool worldPositionStays = false) const;

    // Keeps this root node (and all below it) alive when a scene is loaded in single mode. Only roots can
    // be kept; on any other node this logs a warning and does nothing.
    void DontDestroyOnLoad();
    bool IsKeepAlive() const;
    // The scene the node's root belongs to.
    int Scene() const;

private:
    friend class World;
    friend struct RectAccess;
    Node(World& world, std::string name);
    // Leaves its parent for good (destruction): the old parent's layout changed, the placement no longer holds.
    void Uproot() {
        MarkLayoutChanged();
        TransformChanged();
    }
    void MarkChanged() {
        lastMarked_ = ++markCount;
        const uint32_t round = layoutRound;
        for (Node* n = this; n && n->changeMark_ != round; n = n->parent_) n->changeMark_ = round;
    }
    static inline uint32_t layoutRound = 1;
    static inline uint32_t moveRound = 1;
    static inline uint64_t markCount = 0;

    template <class T>
    static std::unique_ptr<Behaviour> CloneAs(const Behaviour& b);
    Behaviour* AttachWith(std::unique_ptr<Behaviour> behaviour, Behaviour::CloneFn clone);
    struct WorldPlacement {
        Affine matrix;
        Affine inverse;
        Quat rotation;
        Vec3 scale;
        bool valid = false;  // when false, so is every descendant's
        // The matrix's linear part, the rotation and the scale hold (only positions here or above changed
        // since): the refresh places the origin alone. When false, so is every descendant's.
        bool linearValid = false;
        bool inverseValid = false;
        // Some child's placement may hold (holds whenever one does), and some child's linear part may hold:
        // changes here pass over the children when none does.
        bool childValid = false;
        bool childLinearValid = false;
    };
    void AssignLocalRotation(Quat q) {
        if (SameBits(localRotation_, q)) return;
        localRotation_ = q;
        TransformChanged();
    }
    const WorldPlacement& Placement() const {
        if (!placement_.valid) RefreshPlacement();
        return placement_;
    }
    void RefreshPlacement() const;
    void HoldAsWorkedOut() const;
    // The node's world placement no longer holds, nor that of anything below it.
    void TransformChanged();
    // As TransformChanged, when only the node's local position changed: its world rotation and scale, and
    // those of everything below it, still hold.
    void PositionChanged();
    // Where the node stands in its parent's child list (or the roots): its place there, found from the
    // place it was put at (a hint, checked before it is used; the places below it first, as nodes taken
    // out before it move it down). The list's size when it is not there.
    size_t PlaceIn(const std::vector<Node*>& list) const;
    void RefreshActive();
    void Activate();
    void Deactivate();
    Node* CloneTree(CloneMap& map, std::vector<Behaviour*>& copies) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;  // roots only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    mutable int16_t triggerSteps_ = -1;  // TriggerSteps(), worked out again after the list changed
    mutable uint32_t placeHint_ = 0;     // see PlaceIn
    DestructionWatcher* destructionWatcher_ = nullptr;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    std::unique_ptr<RectData> rect_;
    mutable WorldPlacement placement_;
    uint32_t placementVersion_ = 0;
    uint32_t layoutMark_ = 0;
    uint64_t lastMarked_ = 0;
    std::array<int, 5> below_{};  // by Counted
    uint32_t changeMark_ = layoutRound;  // a new node has changed
    uint32_t shapeMark_ = layoutRound;
};

// The interface layer reads and writes rectangle data without marking; it marks what it really changes.
struct RectAccess {
    static RectData* Of(Node& n) { return n.rect_.get(); }
    static RectData& Ensure(Node& n) {
        if (!n.rect_) {
            n.rect_ = std::make_unique<RectData>();
            n.MarkShapeChanged();
        }
        return *n.rect_;
    }
};

template <class T>
T* Node::Get() const {
    const BehaviourKind asked = AskedKind<T>();
    const int32_t* row = Behaviour::CastsRow(asked);
    for (const auto& b : behaviours_)
        if (T* t = b->template AsAsked<T>(asked, row); t && b->IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetAll() const {
    std::vector<T*> out;
    const BehaviourKind asked = AskedKind<T>();
    const int32_t* row = Behaviour::CastsRow(asked);
    for (const auto& b : behaviours_)
        if (T* t = b->template AsAsked<T>(asked, row); t && b->IsAlive()) out.push_back(t);
    return out;
}

template <class T>
T* Node::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (Node* c : children_)
        if (T* t = c->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    out = GetAll<T>();
    for (Node* c : children_) {
        auto more = c->GetAllInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* Node::GetInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (T* t = n->Get<T>()) return t;
    return nullptr;
}

template <class T>
std::unique_ptr<Behaviour> Node::CloneAs(const Behaviour& b) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::unique_ptr<Behaviour>(new T(static_cast<const T&>(b)));
    } else {
        return nullptr;
    }
}

template <class T, class... Args>
T* Node::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours attach to nodes");
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    b->kind_ = KindOf<T>();
    b->steps_ = Behaviour::StepsOf<T>();
    static const bool noted = (kinds::NoteTriggers(b->kind_, TriggersOf<T>()), true);
    (void)noted;
    return static_cast<T*>(AttachWith(std::move(b), &CloneAs<T>));
}

template <class T>
T* Node::AddOrGet() {
    if (T* t = Get<T>()) return t;
    return Add<T>();
}

template <class T>
T* Behaviour::Get() const {
    return node_->Get<T>();
}

using NodeRef = Ref<Node>;

}  // namespace forge::eng
