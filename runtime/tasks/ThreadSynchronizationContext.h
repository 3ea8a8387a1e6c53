#pragma once
// A queue of work that any thread may post to and the main thread drains: the way to bring a result that
// finished on another thread back to the main thread before it completes a task.

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace forge {

class ThreadSynchronizationContext {
public:
    // The context installed for the calling thread, or null (awaitables that finish elsewhere post to it).
    static ThreadSynchronizationContext* Current();
    static void SetCurrent(ThreadSynchronizationContext* context);

    // Queues work; callable from any thread.
    void Post(std::function<void()> action);
    template <typename Callback, typename State>
    void Post(Callback callback, State state) {
        Post([callback = std::move(callback), state = std::move(state)]() mutable { callback(state); });
    }

    // Runs the queued work, also what is posted meanwhile; a failing callable is logged and the drain goes
    // on. Main thread only.
    void Update();

private:
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::function<void()> a;  // the callable being run
};

}  // namespace forge
