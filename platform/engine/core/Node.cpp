/*
 * Keeps the scene tree, in which a node owns its behaviours and children, and keeps cached state
 * in step with changes to it. Activity flows down from RefreshActive through Activate or
 * Deactivate to the children. World placement is lazy: a change only voids it, RefreshPlacement
 * rebuilds it from the parent, and flags on the parent tell whether the children need voiding too.
 * Reparenting ties these together: it moves subtree counts between ancestors, voids placements and
 * refreshes activity last. Cloning builds a detached, inactive copy, then remaps, places and wakes
 * it.
 */
#include "platform/engine/core/Node.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/core/ChildSnapshot.h"
#include "platform/engine/core/Guard.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"

namespace forge::eng {

namespace {
constexpr std::string_view kUntagged = "Untagged";  // a node's tag until it is given one
}  // namespace

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Children are held by plain pointers and deleted recursively, after this node's behaviours are
// gone. The parent's list is not touched here, so a child deleted by itself must be detached
// beforehand.
Node::~Node() {
    behaviours_.clear();
    for (Node* c : children_) delete c;
}

Node* Node::Create(std::string name, Node* parent) { return World::Current().CreateNode(std::move(name), parent); }

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

void Node::SetTag(std::string tag) {
    const bool was = tag_ != kUntagged;
    tag_ = std::move(tag);
    const bool is = tag_ != kUntagged;
    // Only active nodes count, and only a crossing between untagged and tagged: "Untagged" to
    // "Enemy" adds 1, "Enemy" to "Boss" changes nothing.
    if (activeInHierarchy_ && was != is) CountBelow(Counted::ActiveTagged, is ? 1 : -1);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void Node::RefreshActive() {
    // The parent's flag already takes in its own ancestors, so one look up is enough.
    const bool should = !destroyed_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    if (should)
        Activate();
    else
        Deactivate();
}

// Callbacks may add, remove or re-parent nodes while this runs; every step re-checks the state, and nodes
// are only freed at the end of the frame, so the pointers held here stay valid.
void Node::Activate() {
    // Set before the children are refreshed, since each child reads this flag through its parent
    // to decide its own state.
    activeInHierarchy_ = true;
    if (tag_ != kUntagged) CountBelow(Counted::ActiveTagged, 1);
    MarkLayoutChanged();
    // Walked by index with the size read afresh, since a callback may attach a behaviour and
    // reallocate the vector.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        // A callback switched this node off; the nested Deactivate sees to the children, so this
        // pass stops.
        if (!activeInHierarchy_) return;
        world_->WakeAndEnable(behaviours_[i].get());
    }
    const ChildSnapshot kids(children_);
    for (Node* c : kids)
        if (c->parent_ == this) c->RefreshActive();
}

void Node::Deactivate() {
    activeInHierarchy_ = false;
    if (tag_ != kUntagged) CountBelow(Counted::ActiveTagged, -1);
    MarkLayoutChanged();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (activeInHierarchy_) return;
        world_->DisableIfEnabled(behaviours_[i].get());
    }
    const ChildSnapshot kids(children_);
    for (Node* c : kids)
        if (c->parent_ == this) c->RefreshActive();
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Moves the node to the end of the new parent's children, or of the roots when parent is null.
// With worldPositionStays the world placement is read first and turned into local values under the
// new parent; otherwise the local values stay.
void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (destroyed_) throw MissingObjectError("cannot move the destroyed node '" + name_ + "'");
    if (parent == parent_) return;
    if (parent && (!parent->IsAlive() || parent->destroyed_)) throw MissingObjectError("cannot parent '" + name_ + "' to a destroyed node");
    if (parent && parent->IsChildOf(this))
        throw std::invalid_argument("cannot parent '" + name_ + "' to itself or to one of its descendants");
    Vec3 worldPos, worldScale;
    Quat worldRot;
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    } else {
        HoldAsWorkedOut();  // the move voids it at once: the sums would go unread
    }
    // Read while the old parent is still linked: a child that becomes a root takes over the scene
    // of the tree it leaves.
    const int scene = Scene();

    MarkLayoutChanged();
    world_->DetachFromParent(this);
    // below_ holds this subtree's counts, so the old ancestors lose them and the new ones gain
    // them: a count of 3 takes 3 from each old ancestor. Both walks are skipped when all counts
    // are zero.
    const bool counted = below_ != decltype(below_){};
    for (Node* n = parent_; n && counted; n = n->parent_)
        for (size_t i = 0; i < below_.size(); ++i) n->below_[i] -= below_[i];
    parent_ = parent;
    std::vector<Node*>& list = parent ? parent->children_ : world_->roots_;
    placeHint_ = static_cast<uint32_t>(list.size());
    list.push_back(this);
    if (!parent) scene_ = scene;
    for (Node* n = parent_; n && counted; n = n->parent_)
        for (size_t i = 0; i < below_.size(); ++i) n->below_[i] += below_[i];

    TransformChanged();
    MarkShapeChanged();  // its size may follow the new parent's
    // The new parent's children changed. The node may carry this round's marks already (from before the move,
    // or made loose in this round), which would stop the walk from it short of its new ancestors.
    if (parent) parent->MarkLayoutChanged();
    if (CountedBelow(Counted::MoveListeners)) ++moveRound;
    if (worldPositionStays) {
        if (parent) {
            // Under an unrotated, unscaled parent at x = 10, a world x of 12 becomes a local x of
            // 2.
            localPosition_ = parent->WorldToLocal().TransformPoint(worldPos);
            localRotation_ = (parent->Rotation().Inverse() * worldRot).Normalized();
            const Vec3 ps = parent->LossyScale();
            // Divided axis by axis: world scale 6 under parent scale 2 gives 3. Where the parent's
            // scale is 0 there is no quotient, and the local scale stays.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : localScale_.x, ps.y != 0 ? worldScale.y / ps.y : localScale_.y,
                           ps.z != 0 ? worldScale.z / ps.z : localScale_.z};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
        TransformChanged();
    }
    // Last, because waking runs callbacks, which then find the list, counts and placement already
    // updated.
    RefreshActive();
}

// Finds this node's index, or returns list.size() when it is absent. The search starts at the
// remembered place and goes down first, since removing earlier siblings lowers an index: with hint
// 5 and two of them gone, it is found at 3 on the third look. A stale hint costs time, not
// correctness.
size_t Node::PlaceIn(const std::vector<Node*>& list) const {
    const size_t size = list.size();
    if (size == 0) return 0;
    const size_t hint = std::min<size_t>(placeHint_, size - 1);
    for (size_t i = hint + 1; i-- > 0;)
        if (list[i] == this) {
            placeHint_ = static_cast<uint32_t>(i);
            return i;
        }
    for (size_t i = hint + 1; i < size; ++i)
        if (list[i] == this) {
            placeHint_ = static_cast<uint32_t>(i);
            return i;
        }
    return size;
}

int Node::SiblingIndex() const { return static_cast<int>(PlaceIn(parent_ ? parent_->children_ : world_->roots_)); }

// The index refers to the list with this node already taken out, and is clamped to it: in A, B, C,
// moving A to 1 gives B, A, C, and moving it to 9 puts it last.
void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const size_t at = PlaceIn(list);
    if (at == list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    placeHint_ = static_cast<uint32_t>(index);
    MarkLayoutChanged();
    if (CountedBelow(Counted::MoveListeners)) ++moveRound;
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows a path such as "a/b" from this node's children, taking the first child with each
// segment's name and not going back to try a later namesake. An empty path gives null.
Node* Node::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* n = this;
    while (n) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Node* next = nullptr;
        for (const Node* c : n->children_)
            if (c->name_ == segment) {
                next = c;
                break;
            }
        n = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

// Tries the whole path from this node, then depth first from each child, so a match nearer the top
// of a branch wins over one below it.
Node* Node::FindDeep(std::string_view nameOrPath) const {
    if (Node* n = Find(nameOrPath)) return n;
    for (const Node* c : children_)
        if (Node* n = c->FindDeep(nameOrPath)) return n;
    return nullptr;
}

void Node::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().TransformPoint(worldPosition) : worldPosition);
}

void Node::SetRotation(Quat worldRotation) {
    // Inverse only negates x, y and z, so it relies on the parent's rotation having unit length.
    AssignLocalRotation((parent_ ? parent_->Rotation().Inverse() * worldRotation : worldRotation).Normalized());
}

// The same sums, in the same order, as walking up the parents each time would do.
void Node::RefreshPlacement() const {
    if (placement_.linearValid) {
        // Only the origin moved: it is the translation the whole product below would give, the parent's
        // transform of the local position, and the rest of the product is as it was.
        if (parent_) {
            placement_.matrix.t = parent_->Placement().matrix.TransformPoint(localPosition_);
            parent_->placement_.childValid = true;
        } else {
            placement_.matrix.t = localPosition_;
        }
        placement_.valid = true;
        placement_.inverseValid = false;
        return;
    }
    const Affine local = Affine::FromTRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        const WorldPlacement& p = parent_->Placement();
        placement_.matrix = p.matrix * local;
        placement_.rotation = p.rotation * localRotation_;
        // Multiplied per component, without regard to rotation: (2, 1, 1) over (3, 1, 1) gives (6,
        // 1, 1).
        placement_.scale = Vec3::Scale(p.scale, localScale_);
        // Tells the parent that a child now builds on its placement; without these flags its next
        // change would not be passed down.
        parent_->placement_.childValid = true;
        parent_->placement_.childLinearValid = true;
    } else {
        placement_.matrix = local;
        placement_.rotation = localRotation_;
        placement_.scale = localScale_;
    }
    placement_.valid = true;
    placement_.linearValid = true;
    placement_.inverseValid = false;
}

// The node's placement flags, and its parents' placements, as RefreshPlacement leaves them, without its sums.
// Only for a caller that voids the placement before anything reads it: its numbers stay as they were.
void Node::HoldAsWorkedOut() const {
    // TransformChanged returns early on a void placement. Setting the flags here makes it bump the
    // version and walk the children just as if the sums had been done.
    if (placement_.valid) return;
    if (parent_) {
        parent_->Placement();
        parent_->placement_.childValid = true;
        if (!placement_.linearValid) parent_->placement_.childLinearValid = true;
    }
    placement_.valid = true;
    placement_.linearValid = true;
    placement_.inverseValid = false;
}

const Affine& Node::WorldToLocal() const {
    const WorldPlacement& w = Placement();
    if (!w.inverseValid) {
        placement_.inverse = w.matrix.Inverse();
        placement_.inverseValid = true;
    }
    return placement_.inverse;
}

// The version moves on once per change of a placement that held, as it would if each change worked the
// placement out again.
void Node::TransformChanged() {
    // A valid child placement implies a valid parent one, so if this linear part is already void,
    // those below are too and the walk can stop.
    if (!placement_.linearValid) return;
    if (placement_.valid) ++placementVersion_;
    placement_.valid = false;
    placement_.linearValid = false;
    if (!placement_.childLinearValid) return;
    placement_.childValid = placement_.childLinearValid = false;
    for (Node* c : children_) c->TransformChanged();
}

// Leaves linearValid set, here and below, because moving an origin does not alter rotation or
// scale; RefreshPlacement can then take its short path. Two moves with no read between them bump
// the version once.
void Node::PositionChanged() {
    if (!placement_.valid) return;
    placement_.valid = false;
    ++placementVersion_;
    if (!placement_.childValid) return;
    placement_.childValid = false;
    for (Node* c : children_) c->PositionChanged();
}

RectData& Node::EnsureRect() {
    if (!rect_) rect_ = std::make_unique<RectData>();
    // Marked even when the rectangle already existed, since the caller gets a reference it can
    // write through.
    MarkShapeChanged();
    return *rect_;
}

Behaviour* Node::AttachWith(std::unique_ptr<Behaviour> behaviour, Behaviour::CloneFn clone) {
    Behaviour* b = behaviour.get();
    // Owner and clone function are set before WakeAndEnable, whose callbacks may already use them.
    b->node_ = this;
    b->cloneFn_ = clone;
    behaviours_.push_back(std::move(behaviour));
    triggerSteps_ = -1;
    MarkLayoutChanged();
    if (destroyed_)
        b->MarkDestroyed();  // goes with its node at the end of the frame
    else if (activeInHierarchy_)
        world_->WakeAndEnable(b);
    return b;
}

// Copies the subtree without running wake callbacks, linking children directly instead of through
// SetParent. The map pairs each original's id with its copy, and copies collects the behaviours
// for the later OnCloned pass. A behaviour that cannot be copied is logged and left out.
Node* Node::CloneTree(CloneMap& map, std::vector<Behaviour*>& copies) const {
    Node* copy = new Node(*world_, name_);
    map.Add(Id(), copy);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    if (rect_) copy->rect_ = std::make_unique<RectData>(*rect_);
    for (const auto& b : behaviours_) {
        if (!b->IsAlive()) continue;
        std::unique_ptr<Behaviour> dup = b->cloneFn_ ? b->cloneFn_(*b) : nullptr;
        if (!dup) {
            EngineLogError("cannot copy behaviour " + b->TypeName() + " of '" + name_ + "'");
            continue;
        }
        dup->node_ = copy;
        dup->cloneFn_ = b->cloneFn_;
        dup->kind_ = b->kind_;
        map.Add(b->Id(), dup.get());
        copies.push_back(dup.get());
        copy->behaviours_.push_back(std::move(dup));
    }
    for (const Node* c : children_) {
        Node* cc = c->CloneTree(map, copies);
        cc->parent_ = copy;
        cc->placeHint_ = static_cast<uint32_t>(copy->children_.size());
        copy->children_.push_back(cc);
    }
    return copy;
}

Node* Node::Clone(Node* parent, bool worldPositionStays) const {
    if (parent && !parent->IsAlive()) throw MissingObjectError("cannot clone '" + name_ + "' under a destroyed node");
    CloneMap map;
    std::vector<Behaviour*> copies;
    Node* copy = CloneTree(map, copies);
    // The copy is built detached and inactive, so nothing wakes before every handle is remapped.
    const bool active = copy->activeSelf_;
    copy->activeSelf_ = false;
    copy->scene_ = world_->ActiveScene();
    copy->placeHint_ = static_cast<uint32_t>(world_->roots_.size());
    world_->roots_.push_back(copy);
    // Run once the whole tree is in the map, so a handle to any copied node or behaviour can be
    // resolved; a throw from one does not keep the others from being remapped.
    for (Behaviour* b : copies) GuardedCall([&] { b->OnCloned(map); });
    // Skipped only for a parent without worldPositionStays, where the copied local values apply
    // under the new parent. Otherwise the copy, a root at this point, takes the source's world
    // position and rotation as its local ones.
    if (!parent || worldPositionStays) {
        copy->localPosition_ = Position();
        copy->localRotation_ = Rotation();
        copy->TransformChanged();
    }
    if (parent) copy->SetParent(parent, worldPositionStays);
    copy->SetActive(active);
    return copy;
}

void Node::DontDestroyOnLoad() {
    if (parent_) {
        EngineLogWarning("DontDestroyOnLoad only keeps root nodes alive; '" + name_ + "' has a parent");
        return;
    }
    // Setting the root is enough: Scene reads the value at the top of the tree, so descendants
    // follow it.
    scene_ = World::kKeepAliveScene;
}

bool Node::IsKeepAlive() const { return Scene() == World::kKeepAliveScene; }

int Node::Scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

}  // namespace forge::eng
