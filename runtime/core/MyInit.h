#pragma once
// The entry object: the one object of the game that the engine calls. At start it adds the first
// singletons and starts the game's start-up; every later call is forwarded to Game. Attached to an engine,
// it gets the entry phases of the frame loop (after the behaviours' Update and LateUpdate) and the
// application's focus, pause and quit notifications.

#include <memory>

namespace forge::eng {
class Engine;
class Node;
}  // namespace forge::eng

namespace forge {

class MyInit {
public:
    MyInit();
    ~MyInit();
    MyInit(const MyInit&) = delete;
    MyInit& operator=(const MyInit&) = delete;

    // Lets the engine call this entry object; it must not outlive the engine's frames.
    void Attach(eng::Engine& engine);

    // Keeps its own node across scene loads (when attached), adds TimeInfo, Logger (writing to the engine's
    // log), ObjectPool, IdGenerater, EventSystem and TimerComponent, routes unobserved task failures to
    // Log.Error, adds CodeLoader, registers every class and starts the game's start-up (Entry), returning at
    // its first pending wait. Catches nothing: a failing step leaves the later ones undone; a failure of the
    // start-up itself is logged (see Entry::State).
    void Start();
    void Update();
    // The late frame: the late pass, then the tasks waiting for the frame's end.
    void LateUpdate();
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    // Closes the ad on screen, if any (a reward it has earned is paid), then destroys every singleton, the
    // last added first.
    void OnApplicationQuit();

    // Its node in the engine's world, or null when not attached or not started.
    eng::Node* ViewNode() const { return node_; }

private:
    eng::Engine* engine_ = nullptr;
    eng::Node* node_ = nullptr;
    // The engine's hooks hold only a weak view of this, so a hook that outlives the entry object does
    // nothing.
    std::shared_ptr<MyInit*> self_;
};

}  // namespace forge
