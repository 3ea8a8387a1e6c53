#pragma once
// A one-shot set of callbacks that end waits early. Owners make a token per wait (shared, so that a pending
// wait can still unregister after the owner let go), pass it to the waits, and Cancel it when the wait is no
// longer wanted; every wait on it then resumes inside the Cancel call.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace forge {

class CoCancellationToken {
public:
    using Callback = std::function<void()>;
    // Identifies a registered callback, in place of comparing callables.
    using CallbackId = std::uint64_t;

    CoCancellationToken() = default;
    CoCancellationToken(const CoCancellationToken&) = delete;
    CoCancellationToken& operator=(const CoCancellationToken&) = delete;

    // Registers a callback. On a cancelled token this throws InvalidOperationException and registers nothing.
    CallbackId Add(Callback callback);
    // Unregisters; an unknown id or a cancelled token is no error.
    void Remove(CallbackId id);
    // True once the token is cancelled.
    bool IsDispose() const { return cancelled_; }
    // Cancels the token and runs each callback once, in the order added; nothing on a cancelled token. A
    // callback that throws is reported through CoTask<>::ExceptionHandler and the others still run.
    void Cancel();

private:
    void Invoke();

    bool cancelled_ = false;
    CallbackId nextId = 1;
    // The callbacks in the order added, which is the order of their ids. Most tokens hold one wait's
    // callback at a time: it takes the slot of its own while nothing else is registered, so that such a
    // token allocates no list. The slot's callback is older than every one in the list (the list is only
    // added to while the slot is taken or the list is not empty). Declared after the list so that it is
    // destroyed first, in the order added.
    std::vector<std::pair<CallbackId, Callback>> rest_;
    CallbackId firstId_ = 0;  // 0: the slot is empty
    Callback first_;
};

}  // namespace forge
