#pragma once
// The main thread's work queue as a singleton: made, it installs its queue as the main thread's context, and
// the frame loop drains it once per frame. The start-up does not add it.

#include <functional>
#include <utility>

#include "runtime/core/Singleton.h"
#include "runtime/tasks/ThreadSynchronizationContext.h"

namespace forge {

class MainThreadSynchronizationContext final : public Singleton<MainThreadSynchronizationContext>,
                                               public ISingletonUpdate {
public:
    MainThreadSynchronizationContext();
    ~MainThreadSynchronizationContext() override;
    // At quit the thread stops posting here.
    void Dispose() override;

    void Update() override { threadSynchronizationContext.Update(); }
    void Post(std::function<void()> action) { threadSynchronizationContext.Post(std::move(action)); }
    template <typename Callback, typename State>
    void Post(Callback callback, State state) {
        threadSynchronizationContext.Post(std::move(callback), std::move(state));
    }

private:
    ThreadSynchronizationContext threadSynchronizationContext;
};

}  // namespace forge
