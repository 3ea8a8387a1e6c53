/*
 * Turns queued touches and scrolls into finger state and callbacks. Push and Scroll only append to
 * one shared queue; DispatchQueued goes through it in order, and the Handle overload for each kind
 * of event calls the listeners. Listeners may queue events, subscribe or unsubscribe from inside a
 * call, so the loops go by index and work on copies.
 */
#include "platform/engine/input/Fingers.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Guard.h"

namespace forge::eng {

FingerInput& Fingers() {
    static FingerInput input;
    return input;
}

void FingerInput::Push(FingerEvent event) {
    // A position that is not a number would poison every delta computed from it.
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
    queue_.push_back(event);
}

void FingerInput::Scroll(ScrollEvent event) {
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y) ||
        !std::isfinite(event.delta.x) || !std::isfinite(event.delta.y))
        return;
    queue_.push_back(event);
}

const Finger* FingerInput::Find(int index) const {
    for (const Finger& f : active_)
        if (f.index == index) return &f;
    return nullptr;
}

int FingerInput::Subscribe(FingerPhase phase, Listener listener) {
    // Both kinds of subscription draw from one counter, so an id names one entry across the two
    // lists and Unsubscribe need not be told the kind.
    const int id = nextId_++;
    subscriptions_.push_back({id, phase, std::move(listener)});
    return id;
}

int FingerInput::SubscribeScroll(ScrollListener listener) {
    const int id = nextId_++;
    scrollSubscriptions_.push_back({id, std::move(listener)});
    return id;
}

void FingerInput::Unsubscribe(int id) {
    // Cleared, not erased: a listener may unsubscribe while the list is being walked.
    for (auto& s : subscriptions_)
        if (s.id == id) s.listener = nullptr;
    for (auto& s : scrollSubscriptions_)
        if (s.id == id) s.listener = nullptr;
}

void FingerInput::DispatchQueued() {
    // A listener that calls this gets no nested run; the outer loop rereads the queue's size and
    // reaches the new events itself.
    if (dispatching_) return;
    dispatching_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        const auto e = queue_[i];  // a copy: listeners may queue more
        std::visit([this](const auto& event) { Handle(event); }, e);
    }
    queue_.clear();
    // The emptied subscriptions are erased only here, when no loop is walking the lists.
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.listener; });
    std::erase_if(scrollSubscriptions_, [](const ScrollSubscription& s) { return !s.listener; });
    dispatching_ = false;
}

void FingerInput::Handle(const FingerEvent& in) {
    FingerEvent e = in;
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Finger& f) { return f.index == e.index; });
    if (it == active_.end()) {
        if (e.phase != FingerPhase::Down) return;
        Finger f;
        f.index = e.index;
        f.screenPosition = f.lastScreenPosition = f.startScreenPosition = e.position;
        if (interfaceDragQuery_)
            GuardedCall([&] { f.startedOverInterface = interfaceDragQuery_(e.position); });
        active_.push_back(f);
        // The push_back may have moved the vector's storage, so the iterator is taken anew.
        it = active_.end() - 1;
    } else {
        // Changed in the local copy, so subscribers and the pointer sink both see a move, and the
        // finger keeps its start position and interface mark.
        if (e.phase == FingerPhase::Down) e.phase = FingerPhase::Move;
        // The old position is kept first: from (100, 200) to (110, 200), ScreenDelta gives (10,
        // 0).
        it->lastScreenPosition = it->screenPosition;
        it->screenPosition = e.position;
    }
    it->down = e.phase == FingerPhase::Down;
    it->up = e.phase == FingerPhase::Up;
    // Listeners get this copy, so every one sees the same state even if active_ changes during the
    // calls.
    const Finger snapshot = *it;

    for (size_t i = 0; i < subscriptions_.size(); ++i) {
        if (subscriptions_[i].phase != e.phase || !subscriptions_[i].listener) continue;
        // Copied because the listener may clear its own entry by unsubscribing, or make the vector
        // reallocate by subscribing, while it runs.
        Listener l = subscriptions_[i].listener;
        GuardedCall([&] { l(snapshot); });
    }
    if (e.index == 0 && pointerSink_) GuardedCall([&] { pointerSink_(e); });

    // Looked up again because a listener may have called Reset, which empties active_ and leaves
    // the earlier iterator invalid.
    auto again = std::find_if(active_.begin(), active_.end(), [&](const Finger& f) { return f.index == e.index; });
    if (again == active_.end()) return;
    again->down = again->up = false;
    if (e.phase == FingerPhase::Up) active_.erase(again);
}

void FingerInput::Handle(const ScrollEvent& e) {
    if (!active_.empty()) return;
    // Stays false without a sink, so the scroll then goes to the subscribers.
    bool taken = false;
    if (pointerScrollSink_) GuardedCall([&] { taken = pointerScrollSink_(e); });
    if (taken) return;
    for (size_t i = 0; i < scrollSubscriptions_.size(); ++i) {
        if (!scrollSubscriptions_[i].listener) continue;
        ScrollListener l = scrollSubscriptions_[i].listener;
        GuardedCall([&] { l(e); });
    }
}

// The two sinks and the drag query stay installed. nextId_ runs on as well, so an id from before
// the reset cannot remove a later subscription.
void FingerInput::Reset() {
    queue_.clear();
    active_.clear();
    subscriptions_.clear();
    scrollSubscriptions_.clear();
    dispatching_ = false;
}

}  // namespace forge::eng
