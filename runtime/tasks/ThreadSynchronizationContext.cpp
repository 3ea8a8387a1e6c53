/*
 * Runs posted callables in first-in, first-out order on the thread that calls Update, and keeps a
 * separate current context per thread.
 */
#include "runtime/tasks/ThreadSynchronizationContext.h"

#include "runtime/core/Log.h"

namespace forge {
namespace {

thread_local ThreadSynchronizationContext* current = nullptr;

}  // namespace

ThreadSynchronizationContext* ThreadSynchronizationContext::Current() { return current; }

void ThreadSynchronizationContext::SetCurrent(ThreadSynchronizationContext* context) { current = context; }

void ThreadSynchronizationContext::Post(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(std::move(action));
}

void ThreadSynchronizationContext::Update() {
    for (;;) {
        {
            // Held only while taking one item, so a running callable can Post without deadlocking
            // on the non-recursive mutex.
            std::lock_guard<std::mutex> lock(mutex);
            if (queue.empty()) return;
            a = std::move(queue.front());
            queue.pop_front();
        }
        try {
            if (a) a();
        } catch (const std::exception& e) {
            Log::Error(e);
        } catch (...) {
            Log::Error(std::current_exception());
        }
        // Destroys the captures outside the lock, so a destructor may Post too.
        a = nullptr;
    }
}

}  // namespace forge
