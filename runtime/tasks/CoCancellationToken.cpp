#include "runtime/tasks/CoCancellationToken.h"

#include "runtime/core/Exception.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

CoCancellationToken::CallbackId CoCancellationToken::Add(Callback callback) {
    if (cancelled_) throw InvalidOperationException("CoCancellationToken is already cancelled");
    CallbackId id = nextId++;
    if (firstId_ == 0 && rest_.empty()) {
        first_ = std::move(callback);
        firstId_ = id;
    } else {
        rest_.emplace_back(id, std::move(callback));
    }
    return id;
}

void CoCancellationToken::Remove(CallbackId id) {
    if (cancelled_ || id == 0) return;
    // Taken out before it is destroyed: what the callback holds may, as it is destroyed, add to or remove
    // from this token, which then finds the callbacks whole.
    if (id == firstId_) {
        Callback gone = std::move(first_);
        first_ = nullptr;
        firstId_ = 0;
        return;
    }
    // The latest added is the one most often removed.
    for (auto it = rest_.end(); it != rest_.begin();) {
        --it;
        if (it->first != id) continue;
        Callback gone = std::move(it->second);
        rest_.erase(it);
        return;
    }
}

void CoCancellationToken::Cancel() {
    if (cancelled_) return;
    Invoke();
}

void CoCancellationToken::Invoke() {
    // Cancelled from here on, also for the callbacks about to run. A callback may drop the last reference to
    // this token, so only the local copies are touched below.
    const bool hasFirst = firstId_ != 0;
    Callback first = std::move(first_);
    first_ = nullptr;
    firstId_ = 0;
    std::vector<std::pair<CallbackId, Callback>> rest = std::move(rest_);
    rest_.clear();
    cancelled_ = true;
    auto run = [](Callback& callback) {
        try {
            if (callback) callback();
        } catch (...) {
            // Unlike a plain pass that would stop here, the remaining waits are still ended.
            CoTaskBase::ExceptionHandler(std::current_exception());
        }
    };
    if (hasFirst) run(first);
    for (auto& entry : rest) run(entry.second);
    // Dropped in the order added, the oldest first.
    first = nullptr;
}

}  // namespace forge
