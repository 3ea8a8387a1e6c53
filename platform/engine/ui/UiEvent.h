#pragma once
// A list of listeners that an interface control calls (a button's click, a toggle's change). Listeners run
// in the order they were added, over a snapshot, so a listener may add or remove listeners; one that throws
// is logged and the others still run. A copied control (a cloned node) starts with no listeners: they
// belong to the code that added them, not to the layout.

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/core/Guard.h"

namespace forge::eng {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.listener) GuardedCall([&] { e.listener(args...); });
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace forge::eng
