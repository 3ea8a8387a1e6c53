#include "runtime/tasks/MainThreadSynchronizationContext.h"

namespace forge {

MainThreadSynchronizationContext::MainThreadSynchronizationContext() {
    ThreadSynchronizationContext::SetCurrent(&threadSynchronizationContext);
}

MainThreadSynchronizationContext::~MainThreadSynchronizationContext() { Dispose(); }

void MainThreadSynchronizationContext::Dispose() {
    // Never leave the thread pointing at a queue that is gone.
    if (ThreadSynchronizationContext::Current() == &threadSynchronizationContext) {
        ThreadSynchronizationContext::SetCurrent(nullptr);
    }
}

}  // namespace forge
