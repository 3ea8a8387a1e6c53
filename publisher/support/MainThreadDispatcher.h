#pragma once
// The one way into the kit from another thread: a platform callback enqueues an action, and the main thread
// runs it at its next frame, in the order enqueued. An action may enqueue another; that one runs in the
// same frame. The dispatcher is a view object kept across scene loads; make it on the main thread (the
// start-up does) before any other thread enqueues.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine/core/Behaviour.h"

namespace forge::kit {

class MainThreadDispatcher final : public eng::Behaviour {
public:
    // Main thread only.
    static MainThreadDispatcher* Instance();
    // Any thread.
    void Enqueue(std::function<void()> action);
    // Runs what is queued, and what those actions queue, until the queue is empty. Main thread only; the
    // frame's Update does it.
    static void Drain();

    void Update() override { Drain(); }
    void OnDestroy() override;

private:
    static inline MainThreadDispatcher* _instance = nullptr;
    static inline std::mutex mutex_;
    static inline std::deque<std::function<void()>> _executionQueue;
    // Set with the first action queued, cleared when a drain empties the queue: a frame with nothing to do
    // reads it and goes on, without the lock.
    static inline std::atomic<bool> pending_{false};
};

}  // namespace forge::kit
