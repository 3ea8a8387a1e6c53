#include "publisher/support/MainThreadDispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/core/Node.h"
#include "platform/engine/log/EngineLog.h"

namespace forge::kit {

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    if (_instance) return _instance;
    eng::Node* node = eng::Node::Create("MainThreadDispatcher");
    node->DontDestroyOnLoad();
    _instance = node->Add<MainThreadDispatcher>();
    return _instance;
}

void MainThreadDispatcher::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    _executionQueue.push_back(std::move(action));
    pending_.store(true, std::memory_order_relaxed);
}

void MainThreadDispatcher::Drain() {
    if (!pending_.load(std::memory_order_relaxed)) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // One action at a time, run without the lock: an action that enqueues (on this thread or by waiting on
    // another) would otherwise deadlock. What it adds is at the back and runs in this same drain.
    while (!_executionQueue.empty()) {
        std::function<void()> action = std::move(_executionQueue.front());
        _executionQueue.pop_front();
        lock.unlock();
        try {
            if (action) action();
        } catch (const std::exception& e) {
            eng::EngineLogError(std::string("MainThreadDispatcher: an action failed: ") + e.what());
        } catch (...) {
            eng::EngineLogError("MainThreadDispatcher: an action failed");
        }
        lock.lock();
    }
    pending_.store(false, std::memory_order_relaxed);
}

}  // namespace forge::kit
