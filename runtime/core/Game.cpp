/*
 * Holds the singletons in one registry: a type map that refuses duplicates, a stack in order of
 * adding, and a ring for each of the two frame passes. AddSingleton fills them, RunPass rotates a
 * ring, WalkStack visits the stack from the back for focus and pause, and Close empties the stack.
 * The rings share ownership, so a singleton can outlive its place on the stack.
 */
#include "runtime/core/Game.h"

#include <deque>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/util/Ring.h"

namespace forge {
namespace {

template <typename I>
struct Queued {
    std::shared_ptr<ISingleton> singleton;
    // Points into the object that singleton keeps alive; it is cast once when queued, so a pass
    // needs no dynamic_cast.
    I* pass;
};

struct Registry {
    // Only refuses a second singleton of one class; never walked.
    std::unordered_map<std::type_index, std::shared_ptr<ISingleton>> singletonTypes;
    std::vector<std::shared_ptr<ISingleton>> singletons;  // a stack: the last added at the back
    Ring<Queued<ISingletonUpdate>> updates;
    Ring<Queued<ISingletonLateUpdate>> lateUpdates;
    std::deque<CoTask<>> frameFinishTask;
    // Bumped by every push, so that a walk of the stack notices a singleton added under it.
    uint64_t version = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// With A, B and C queued and B disposed, the count is 3: A runs and moves to the back, B is
// dropped, C runs, and the ring ends as A, C, in its old order.
template <typename I, typename Call>
void RunPass(Ring<Queued<I>>& queue, Call call) {
    // Rotate in place; singletons queued during the pass wait behind the count read here. The queue's own
    // entry, moved to the back, holds the singleton while it runs.
    size_t count = queue.size();
    while (count-- > 0) {
        if (queue.front().singleton->IsDisposed()) {
            queue.take_front();
            continue;
        }
        I* pass = queue.front().pass;
        queue.rotate_front();
        try {
            call(*pass);
        } catch (const std::exception& e) {
            Log::Error(e);
        } catch (...) {
            Log::Error(std::current_exception());
        }
    }
}

// The version is compared before each visit and again after the loop, so an add made by the last
// singleton visited throws too. That exception leaves the walk, while a failure inside the call is
// logged and the walk goes on.
template <typename I, typename Call>
void WalkStack(Call call) {
    Registry& r = R();
    uint64_t version = r.version;
    for (size_t i = r.singletons.size(); i-- > 0;) {
        if (r.version != version) {
            throw InvalidOperationException(
                "Collection was modified; enumeration operation may not execute.");
        }
        ISingleton* s = r.singletons[i].get();
        if (s->IsDisposed()) continue;
        auto* target = dynamic_cast<I*>(s);
        if (!target) continue;
        try {
            call(*target);
        } catch (const std::exception& e) {
            Log::Error(e);
        } catch (...) {
            Log::Error(std::current_exception());
        }
    }
    if (r.version != version) {
        throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
    }
}

}  // namespace

void Game::AddSingleton(std::shared_ptr<ISingleton> singleton) {
    Registry& r = R();
    const ISingleton& added = *singleton;
    // Applied to a reference, typeid gives the dynamic class, so a singleton passed by its base
    // pointer is still keyed by its own class. The pointer must not be null.
    const std::type_info& exact = typeid(added);
    std::type_index type = exact;
    if (r.singletonTypes.count(type)) throw Exception("already exist singleton: " + ShortTypeName(exact));
    r.singletonTypes.emplace(type, singleton);
    r.singletons.push_back(singleton);
    ++r.version;
    singleton->Register();
    // Runs after Register, so Awake can already use Instance(), and before the queueing, so a
    // singleton that Awake adds enters the rings ahead of this one.
    if (auto* awake = dynamic_cast<ISingletonAwake*>(singleton.get())) awake->Awake();
    if (auto* u = dynamic_cast<ISingletonUpdate*>(singleton.get())) r.updates.push_back({singleton, u});
    if (auto* l = dynamic_cast<ISingletonLateUpdate*>(singleton.get()))
        r.lateUpdates.push_back({singleton, l});
}

void Game::Update() {
    RunPass(R().updates, [](ISingletonUpdate& s) { s.Update(); });
}

void Game::LateUpdate() {
    RunPass(R().lateUpdates, [](ISingletonLateUpdate& s) { s.LateUpdate(); });
}

void Game::FrameFinishUpdate() {
    std::deque<CoTask<>>& queue = R().frameFinishTask;
    while (!queue.empty()) {
        // Taken off the queue before completing: the continuation may queue another wait.
        CoTask<> task = std::move(queue.front());
        queue.pop_front();
        task.SetResult();
    }
}

CoTask<> Game::WaitFrameFinish() {
    CoTask<> task = CoTask<>::Create(true);
    R().frameFinishTask.push_back(task);
    co_await task;
}

void Game::Focus(bool hasFocus) {
    WalkStack<ISingletonFocus>([hasFocus](ISingletonFocus& s) { s.Focus(hasFocus); });
}

void Game::Pause(bool paused) {
    WalkStack<ISingletonPause>([paused](ISingletonPause& s) { s.Pause(paused); });
}

void Game::Close() {
    Registry& r = R();
    while (!r.singletons.empty()) {
        // Taken off the stack before Destroy: if that throws, the rest stay in place and another
        // Close goes on with the next one down.
        std::shared_ptr<ISingleton> top = std::move(r.singletons.back());
        r.singletons.pop_back();
        top->Destroy();
    }
    r.singletonTypes.clear();
}

size_t Game::SingletonCount() {
    return R().singletons.size();
}
// Counts ring entries, so a disposed singleton is included until a pass reaches it.
size_t Game::UpdateCount() {
    return R().updates.size();
}
size_t Game::LateUpdateCount() {
    return R().lateUpdates.size();
}

}  // namespace forge
