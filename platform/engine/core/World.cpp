/*
 * Takes behaviours from waking to destruction and runs the frame's passes over them. The step
 * lists hold plain pointers, and each behaviour remembers its index in each list, so leaving a
 * list only blanks a slot; the gaps are closed once no pass is running. Destruction has two
 * stages: Destroy disables, marks and queues, then ReclaimDestroyed calls OnDestroy and frees.
 * Behaviour callbacks may call back into the world, which is why state is set before a callback
 * and checked again after it.
 */
#include "platform/engine/core/World.h"

#include <algorithm>
#include <utility>

#include "platform/engine/core/ChildSnapshot.h"
#include "platform/engine/core/Guard.h"
#include "platform/engine/core/Node.h"

namespace forge::eng {
namespace {

World*& CurrentSlot() {
    static World* current = nullptr;
    return current;
}

// Walks a copy of each child list: the callbacks that f runs may change the tree.
template <class F>
void ForSubtree(Node* n, const F& f) {
    f(n);
    // Copied after f(n) has run, so children that f adds to n are walked too.
    const ChildSnapshot kids(n->Children());
    for (Node* c : kids) ForSubtree(c, f);
}

// Walks the child lists themselves, for steps that run no callback and so leave the tree as it is.
template <class F>
void ForSubtreeInPlace(Node* n, const F& f) {
    f(n);
    for (Node* c : n->Children()) ForSubtreeInPlace(c, f);
}

}  // namespace

World::World() {
    if (!CurrentSlot()) CurrentSlot() = this;
}

World::~World() {
    DestroyAll();
    for (Node* r : roots_) delete r;  // anything made by OnDestroy calls during the teardown
    roots_.clear();
    // The slot is left alone if another world has been made current meanwhile.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void World::DestroyAll() {
    // A copy, because each Destroy takes its node out of roots_.
    const std::vector<Node*> roots = roots_;
    for (Node* r : roots) Destroy(r);
    ReclaimDestroyed();
}

World& World::Current() {
    World* w = CurrentSlot();
    if (!w) throw MissingObjectError("no world is current");
    return *w;
}

World* World::TryCurrent() { return CurrentSlot(); }

void World::MakeCurrent() { CurrentSlot() = this; }

Node* World::CreateNode(std::string name, Node* parent) {
    // During a teardown destroyed_ is already set while IsAlive still holds, so an OnDisable
    // cannot hang a new child on a node that is going away.
    if (parent && (!parent->IsAlive() || parent->destroyed_))
        throw MissingObjectError("cannot create '" + name + "' under a destroyed node");
    Node* n = new Node(*this, std::move(name));
    n->parent_ = parent;
    // The index the node is about to take, read before the push_back: with three siblings it is 3.
    n->placeHint_ = static_cast<uint32_t>(parent ? parent->children_.size() : roots_.size());
    if (parent) {
        parent->children_.push_back(n);
        parent->MarkChanged();
    } else {
        // Only a root is given a scene here, and the scene-wide destroy methods look at roots
        // alone.
        n->scene_ = activeScene_;
        roots_.push_back(n);
    }
    n->RefreshActive();
    return n;
}

Node* World::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/Global/UIRoot" the slash is dropped, "Global" picks the root and "UIRoot" goes to that
    // root's own Find. The first root with a matching name decides the result, even when that is
    // null.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Node* r : roots_) {
        if (r->Name() != first) continue;
        return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

// Awake runs at most once, OnEnable each time the behaviour becomes enabled. Both flags are set
// before their callbacks, so a nested call does not repeat them.
void World::WakeAndEnable(Behaviour* b) {
    if (!b->IsAlive()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        GuardedCall([b] { b->Awake(); });
    }
    // Checked after Awake, which may have destroyed the behaviour, deactivated its node or enabled
    // it through a nested call.
    if (!b->IsAlive() || !b->node_->ActiveInHierarchy() || !b->enabled_ || b->enableCalled_) return;
    b->enableCalled_ = true;
    // One that is disabled and enabled again before its Start joins the end of the queue; once
    // started it is not queued again.
    if (!b->started_) Register(startList_, b->startIndex_, b);
    if (b->steps_ & Behaviour::kUpdateStep) Register(updateList_, b->updateIndex_, b);
    if (b->steps_ & Behaviour::kLateUpdateStep) Register(lateList_, b->lateIndex_, b);
    if (b->animated_) {
        Register(animateList_, b->animateIndex_, b);
        // Pushed together with the entry in animateList_, so one index serves both vectors.
        animateResting_.push_back(b->animateResting_);
    }
    // Comes after the registration, so an OnEnable that disables its own behaviour finds the
    // indexes that must be cleared.
    GuardedCall([b] { b->OnEnable(); });
}

// enableCalled_ pairs the callbacks: OnDisable follows only an enable, and clearing the flag first
// stops a nested disable from running it twice.
void World::DisableIfEnabled(Behaviour* b) {
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    Unregister(startList_, b->startIndex_);
    Unregister(updateList_, b->updateIndex_);
    Unregister(lateList_, b->lateIndex_);
    if (b->animated_) Unregister(animateList_, b->animateIndex_);
    GuardedCall([b] { b->OnDisable(); });
}

void World::Register(std::vector<Behaviour*>& list, int& index, Behaviour* b) {
    index = static_cast<int>(list.size());
    list.push_back(b);
}

// Blanks the slot instead of erasing it, so a running pass keeps its place and other indexes stay
// right: removing B from [A, B, C] leaves [A, null, C] with C still at 2. A negative index means
// not listed, so a repeated call does nothing.
void World::Unregister(std::vector<Behaviour*>& list, int& index) {
    if (index < 0) return;
    list[static_cast<size_t>(index)] = nullptr;
    index = -1;
    needsCompact_ |= ListBit(list);
}

void World::CompactLists() {
    // Moving entries under a running pass would make it skip some. The bits stay set, and the
    // outermost pass compacts when it ends.
    if (iterating_ > 0 || !needsCompact_) return;
    const uint8_t lists = std::exchange(needsCompact_, uint8_t{0});
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*index) {
        size_t out = 0;
        // Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's index
        // goes from 2 to 1. The write position never overtakes the read position.
        for (Behaviour* b : list) {
            if (!b) continue;
            b->*index = static_cast<int>(out);
            list[out++] = b;
        }
        list.resize(out);
    };
    if (lists & ListBit(startList_)) compact(startList_, &Behaviour::startIndex_);
    if (lists & ListBit(updateList_)) compact(updateList_, &Behaviour::updateIndex_);
    if (lists & ListBit(lateList_)) compact(lateList_, &Behaviour::lateIndex_);
    if (lists & ListBit(animateList_)) {
        compact(animateList_, &Behaviour::animateIndex_);
        // Rebuilt from the behaviours' own flags, because the entries have moved and the old bytes
        // no longer line up.
        animateResting_.resize(animateList_.size());
        for (size_t i = 0; i < animateList_.size(); ++i)
            animateResting_[i] = animateList_[i]->animateResting_;
    }
}

template <class F>
void World::RunPass(std::vector<Behaviour*>& list, const F& step) {
    ++iterating_;
    // Fixed before the first step, so entries appended by callbacks lie beyond the end of this
    // pass. Access is by index because an append may reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) GuardedCall([&] { step(b); });
    --iterating_;
    CompactLists();
}

void World::RunUpdate() {
    // Raised around both the starts and the updates, so the compaction at the end of the inner
    // RunPass is put off until the whole pass is over.
    ++iterating_;
    // Start every behaviour enabled since the last pass, in the order they were enabled, including those
    // that a Start enables.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Behaviour* b = startList_[i];
        if (!b) continue;
        // The entry leaves the list before Start runs. With startIndex_ at -1, a disable from
        // inside Start has no slot to clear here.
        startList_[i] = nullptr;
        b->startIndex_ = -1;
        // Set before the call, so a Start that disables and re-enables its behaviour does not
        // queue it for a second Start.
        b->started_ = true;
        GuardedCall([b] { b->Start(); });
    }
    startList_.clear();
    RunPass(updateList_, [](Behaviour* b) {
        if (b->started_) b->Update();
    });
    --iterating_;
    CompactLists();
}

void World::RunLateUpdate() {
    RunPass(lateList_, [](Behaviour* b) {
        // A behaviour enabled during this frame's Update is already in lateList_ but has not
        // started; its LateUpdate waits until the next RunUpdate has started it.
        if (b->started_) b->LateUpdate();
    });
}

void World::RunAnimate(float deltaTime) {
    // RunPass, passing over the resting behaviours without touching them; one that stops resting during the
    // pass is met in its place.
    ++iterating_;
    const size_t n = animateList_.size();
    for (size_t i = 0; i < n; ++i) {
        if (animateResting_[i]) continue;
        // Unlike the other passes this one does not ask for started_, so a behaviour can be
        // animated before its Start.
        if (Behaviour* b = animateList_[i]) GuardedCall([&] { b->Animate(deltaTime); });
    }
    --iterating_;
    CompactLists();
}

void World::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* n = dynamic_cast<Node*>(object))
        DestroyNode(n);
    else if (auto* b = dynamic_cast<Behaviour*>(object))
        DestroyBehaviour(b);
}

void World::DestroyNode(Node* n) {
    // Disable while the tree is still whole, so OnDisable sees live objects; then every handle goes dark.
    ForSubtreeInPlace(n, [](Node* x) { x->destroyed_ = true; });
    n->RefreshActive();
    // An OnDisable in the tree may have destroyed the node already: queued twice, it would be freed twice.
    if (!n->IsAlive()) return;
    // Marking runs no callback (the watcher only notes the instance id), so the tree stays still meanwhile.
    ForSubtreeInPlace(n, [](Node* x) {
        for (auto& b : x->behaviours_)
            if (b->IsAlive()) b->MarkDestroyed();
        x->MarkDestroyed();
        // The pointer is cleared as it is read, so one registration is notified once.
        if (DestructionWatcher* watcher = std::exchange(x->destructionWatcher_, nullptr)) watcher->NodeDestroyed(*x);
    });
    n->Uproot();
    DetachFromParent(n);
    // Cleared only after DetachFromParent, which uses parent_ to choose between the parent's
    // children and the roots.
    n->parent_ = nullptr;
    // Only the top node is queued; ReclaimDestroyed reaches the nodes below by walking its
    // children.
    pendingNodes_.push_back(n);
}

void World::DestroyBehaviour(Behaviour* b) {
    b->node_->MarkLayoutChanged();
    DisableIfEnabled(b);
    // Its OnDisable may have destroyed it (or its node) already: queued twice, it would be freed twice.
    if (!b->IsAlive()) return;
    b->MarkDestroyed();
    pendingBehaviours_.push_back(b);
}

void World::DetachFromParent(Node* n) {
    auto& list = n->parent_ ? n->parent_->children_ : roots_;
    const size_t at = n->PlaceIn(list);
    // A place equal to the list's size means the node is not listed, and nothing is erased.
    if (at != list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

// Each round takes over both queues and leaves new arrivals to the next, since an OnDestroy may
// destroy more. Behaviours come before nodes because freeing one goes through its node, which may
// be queued in the same frame. Within each batch all OnDestroy calls run before anything is freed.
void World::ReclaimDestroyed() {
    while (!pendingBehaviours_.empty() || !pendingNodes_.empty()) {
        const std::vector<Behaviour*> behaviours = std::move(pendingBehaviours_);
        pendingBehaviours_.clear();
        for (Behaviour* b : behaviours) {
            // OnDestroy is owed only to a behaviour whose Awake was called, and at most once.
            if (!b->awoken_ || b->destroyCalled_) continue;
            b->destroyCalled_ = true;
            GuardedCall([b] { b->OnDestroy(); });
        }
        for (Behaviour* b : behaviours) {
            Node* node = b->node_;
            auto& list = node->behaviours_;
            auto it = std::find_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; });
            if (it != list.end()) list.erase(it);  // frees b
            node->triggerSteps_ = -1;
        }

        const std::vector<Node*> nodes = std::move(pendingNodes_);
        pendingNodes_.clear();
        for (Node* n : nodes)
            ForSubtree(n, [](Node* x) {
                // The size is read afresh each turn, so the walk holds if an OnDestroy lengthens
                // the list.
                for (size_t i = 0; i < x->behaviours_.size(); ++i) {
                    Behaviour* b = x->behaviours_[i].get();
                    if (!b->awoken_ || b->destroyCalled_) continue;
                    b->destroyCalled_ = true;
                    GuardedCall([b] { b->OnDestroy(); });
                }
            });
        for (Node* n : nodes) delete n;
    }
}

// A scene's id is its index in sceneNames_, which starts with two names, so the first call returns
// 2.
int World::NewScene(std::string name) {
    sceneNames_.push_back(std::move(name));
    activeScene_ = static_cast<int>(sceneNames_.size() - 1);
    return activeScene_;
}

const std::string& World::SceneName(int scene) const {
    // Static, so that the reference returned for an unknown id outlives the call.
    static const std::string none;
    return scene >= 0 && scene < static_cast<int>(sceneNames_.size()) ? sceneNames_[static_cast<size_t>(scene)]
                                                                       : none;
}

void World::DestroyScene(int scene) {
    // Destroy changes roots_, so a copy is walked. If an OnDisable destroys a later root of the
    // copy, that root can still be read, as freeing waits for ReclaimDestroyed, and Destroy then
    // ignores it.
    const std::vector<Node*> roots = roots_;
    for (Node* r : roots)
        if (r->scene_ == scene) Destroy(r);
}

void World::DestroyAllButKeepAlive() {
    const std::vector<Node*> roots = roots_;
    for (Node* r : roots)
        if (r->scene_ != kKeepAliveScene) Destroy(r);
}

}  // namespace forge::eng
