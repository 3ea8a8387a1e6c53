#pragma once
// Fingers on the screen. The backend (the mouse is finger 0) or a test queues touch events at any time; the
// frame loop's input step hands them out in the order they came: first to every finger subscriber, then to
// the interface pointer (finger 0 only). Positions are screen pixels, origin bottom-left, y up.
//
// A finger that touches down where the interface takes drags (see SetInterfaceDragQuery) is marked for its
// whole life: what it drags is the interface's, so the world's listeners leave it alone.
//
// Scrolls (the mouse wheel) come the same way, as the drag that they stand for: first to the interface
// pointer, which moves the list under it; only one that it leaves (no interface is under the pointer) goes on
// to the scroll subscribers, which move the world's camera.

#include <functional>
#include <variant>
#include <vector>

#include "platform/engine/core/Math.h"

namespace forge::eng {

enum class FingerPhase { Down, Move, Up };

struct Finger {
    int index = 0;               // 0 for the first finger on the screen
    Vec2 screenPosition;         // now
    Vec2 lastScreenPosition;     // before the event being handed out
    Vec2 startScreenPosition;    // where it touched down
    bool down = false;           // the event being handed out is its touch-down
    bool up = false;             // the event being handed out is its release
    bool startedOverInterface = false;  // the interface took drags where it touched down
    Vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

struct FingerEvent {
    FingerPhase phase = FingerPhase::Down;
    int index = 0;
    Vec2 position;
};

// A scroll at a screen point: what lies under it moves as under finger 0 dragged by `delta` screen pixels.
struct ScrollEvent {
    Vec2 position;
    Vec2 delta;
};

class FingerInput {
public:
    using Listener = std::function<void(const Finger&)>;
    using ScrollListener = std::function<void(const ScrollEvent&)>;

    // Queues an event for the next input step. A down for a finger that is already down counts as a move,
    // a move or an up for a finger that is not down is dropped.
    void Push(FingerEvent event);
    void Down(int index, Vec2 position) { Push({FingerPhase::Down, index, position}); }
    void Move(int index, Vec2 position) { Push({FingerPhase::Move, index, position}); }
    void Up(int index, Vec2 position) { Push({FingerPhase::Up, index, position}); }
    // Queues a scroll for the next input step. One that comes while a finger is down is dropped: the finger's
    // drag already moves what is under it.
    void Scroll(ScrollEvent event);

    // The input step: hands out every queued event (also those queued by listeners meanwhile).
    void DispatchQueued();

    // The fingers on the screen, in the order they touched down. A finger being released is still listed
    // while its up is handed out.
    const std::vector<Finger>& Active() const { return active_; }
    const Finger* Find(int index) const;

    // Subscriptions, called in the order they were made; the id removes one. A listener that throws is
    // logged and the others still run.
    int Subscribe(FingerPhase phase, Listener listener);
    int SubscribeScroll(ScrollListener listener);
    void Unsubscribe(int id);

    // Receives finger 0's events after the subscribers (the interface pointer dispatcher).
    void SetPointerSink(std::function<void(const FingerEvent&)> sink) { pointerSink_ = std::move(sink); }
    // Receives every scroll before the subscribers, and says whether it took it (the pointer was over the
    // interface); a scroll it took goes no further.
    void SetPointerScrollSink(std::function<bool(const ScrollEvent&)> sink) {
        pointerScrollSink_ = std::move(sink);
    }

    // Asked at each touch-down whether the interface takes a drag that starts at the point (a window, a
    // button, a list is there); the answer marks the finger. Without a query no finger is marked.
    void SetInterfaceDragQuery(std::function<bool(Vec2)> query) { interfaceDragQuery_ = std::move(query); }

    // Drops fingers, queued events and subscriptions (tests, a fresh run).
    void Reset();

private:
    struct Subscription {
        int id;
        FingerPhase phase;
        Listener listener;
    };
    struct ScrollSubscription {
        int id;
        ScrollListener listener;
    };
    void Handle(const FingerEvent& e);
    void Handle(const ScrollEvent& e);

    std::vector<std::variant<FingerEvent, ScrollEvent>> queue_;
    std::vector<Finger> active_;
    std::vector<Subscription> subscriptions_;
    std::vector<ScrollSubscription> scrollSubscriptions_;
    std::function<void(const FingerEvent&)> pointerSink_;
    std::function<bool(const ScrollEvent&)> pointerScrollSink_;
    std::function<bool(Vec2)> interfaceDragQuery_;
    int nextId_ = 1;
    bool dispatching_ = false;
};

// The process-wide finger input.
FingerInput& Fingers();

}  // namespace forge::eng
