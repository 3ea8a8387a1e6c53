#pragma once
// The scene graph of one run: the root nodes of the loaded scenes, the behaviours that take part in the
// frame's steps, and the objects destroyed this frame, which are reclaimed when the frame ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fwd.h"

namespace forge::eng {

class World {
public:
    // Scene of the roots kept alive across single-mode scene loads.
    static constexpr int kKeepAliveScene = 0;

    // The first world made becomes the current one (what Node::Create and the absolute Find use) until
    // it is destroyed or another is made current.
    World();
    ~World();  // destroys every node (their behaviours see OnDisable and OnDestroy)
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws MissingObjectError when there is none.
    static World& Current();
    static World* TryCurrent();
    void MakeCurrent();

    // A new active node, the last child of `parent` or the last root of the active scene. Throws
    // MissingObjectError when the parent is destroyed.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    const std::vector<Node*>& Roots() const { return roots_; }
    // The node at an absolute path: the first segment names a root ("Global/UIRoot" or "/Global/UIRoot").
    Node* Find(std::string_view path) const;

    // Destroys a node (with everything below it) or a behaviour: it is disabled and every handle to it reads
    // as empty at once; OnDestroy runs and memory is freed at the end of the frame. Destroying what is
    // already destroyed does nothing.
    void Destroy(Object* object);
    // The frame's last step: runs OnDestroy for what was destroyed and frees it (also what those calls
    // destroy in turn).
    void ReclaimDestroyed();
    size_t PendingDestroyCount() const { return pendingNodes_.size() + pendingBehaviours_.size(); }

    // The frame loop's passes. Update first starts the behaviours enabled since the last pass.
    void RunUpdate();
    void RunLateUpdate();
    void RunAnimate(float deltaTime);

    // Scenes. Nodes made with no parent join the active scene.
    int ActiveScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    // A new empty scene; it becomes the active one.
    int NewScene(std::string name);
    const std::string& SceneName(int scene) const;
    // Destroys every root of that scene.
    void DestroyScene(int scene);
    // Destroys every root that is not kept alive (the first half of a single-mode scene load).
    void DestroyAllButKeepAlive();
    // Destroys and reclaims every node now (the end of a run).
    void DestroyAll();

private:
    friend class Node;
    friend class Behaviour;

    void WakeAndEnable(Behaviour* b);
    void DisableIfEnabled(Behaviour* b);
    void Register(std::vector<Behaviour*>& list, int& index, Behaviour* b);
    void Unregister(std::vector<Behaviour*>& list, int& index);
    void CompactLists();
    // Runs `step` on the behaviours listed when the pass starts (those enabled meanwhile wait a frame).
    template <class F>
    void RunPass(std::vector<Behaviour*>& list, const F& step);
    void DestroyNode(Node* n);
    void DestroyBehaviour(Behaviour* b);
    void DetachFromParent(Node* n);

    std::vector<Node*> roots_;
    // The enabled behaviours whose Start has not run, in the order they were enabled: the order of their
    // Starts. Emptied by each update pass.
    std::vector<Behaviour*> startList_;
    // The enabled behaviours whose class has an Update, and those whose class has a LateUpdate, each in the
    // order they were enabled.
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> lateList_;
    std::vector<Behaviour*> animateList_;
    // Beside animateList_, entry for entry: the behaviour rests (see Behaviour::RestInAnimationStep).
    std::vector<uint8_t> animateResting_;
    int iterating_ = 0;
    // The lists that hold gaps left by Unregister, by bit (see ListBit): compacting a list without any
    // would write back what it holds.
    uint8_t needsCompact_ = 0;
    uint8_t ListBit(const std::vector<Behaviour*>& list) const {
        return &list == &startList_ ? 1 : &list == &updateList_ ? 2 : &list == &lateList_ ? 4 : 8;
    }
    std::vector<Node*> pendingNodes_;
    std::vector<Behaviour*> pendingBehaviours_;
    std::vector<std::string> sceneNames_{"DontDestroyOnLoad", "Untitled"};
    int activeScene_ = 1;
};

}  // namespace forge::eng
