#pragma once
// The registry of process-wide singletons and the frame passes over them. The entry object forwards every
// engine call here: one Update and one LateUpdate per frame, focus and pause changes, and Close at quit.
// Singletons run in the order they were added and are destroyed in the reverse order.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "runtime/core/Singleton.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Game {
public:
    // Adds `singleton`: refuses a second one of the same exact class ("already exist singleton: <Name>"),
    // registers it (its Instance() answers from here on), awakes it and queues it for the passes it joins.
    // Nothing is caught: an exception of Register or Awake leaves it entered but not queued.
    static void AddSingleton(std::shared_ptr<ISingleton> singleton);

    template <typename T>
    static T* AddSingleton() {
        static_assert(std::is_base_of_v<ISingleton, T>);
        auto singleton = std::make_shared<T>();
        T* p = singleton.get();
        AddSingleton(std::move(singleton));
        return p;
    }

    // The per-frame pass and the late pass, in the order of adding; a failure is logged and the pass goes on.
    static void Update();
    static void LateUpdate();
    // Completes the tasks waiting for the end of the frame, those queued meanwhile by their continuations
    // included.
    static void FrameFinishUpdate();
    // Completes at the next frame-finish step: awaited during a frame, it resumes in that frame's late call,
    // after every late update.
    static CoTask<> WaitFrameFinish();

    // Tell the live singletons, the last added first.
    static void Focus(bool hasFocus);
    static void Pause(bool paused);

    // Destroys every singleton, the last added first. A failing Dispose stops it there.
    static void Close();

    // What the registry holds (read by tests and the headless report).
    static size_t SingletonCount();
    static size_t UpdateCount();
    static size_t LateUpdateCount();
};

}  // namespace forge
