#pragma once
// The kit's notifications.

#include <functional>
#include <utility>
#include <vector>

namespace forge::kit {

// A notification with any number of subscribers, raised in the order they subscribed.
template <class... Args>
class KitEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Raise(Args... args) const {
        const auto handlers = handlers_;  // a handler may subscribe or leave
        for (const auto& h : handlers) h.second(args...);
    }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace forge::kit
