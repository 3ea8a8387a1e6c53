#pragma once
// The entry object: the one object of the game that the engine calls. At start it adds the first
// singletons and starts the game's start-up; every later call is forwarded to Game.

namespace forge {

class MyInit {
public:
    // Adds TimeInfo, Logger (writing to the engine's log), ObjectPool, IdGenerater, EventSystem and
    // TimerComponent, routes unobserved task failures to Log.Error, adds CodeLoader and registers every
    // class. Catches nothing: a failing step leaves the later ones undone.
    void Start();
    void Update();
    // The late frame: the late pass, then the tasks waiting for the frame's end.
    void LateUpdate();
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    // Destroys every singleton, the last added first.
    void OnApplicationQuit();
};

}  // namespace forge
