#include "runtime/tasks/CoCancellationToken.h"

#include "runtime/core/Exception.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

CoCancellationToken::CallbackId CoCancellationToken::Add(Callback callback) {
    if (!actions) throw InvalidOperationException("CoCancellationToken is already cancelled");
    CallbackId id = nextId++;
    actions->emplace_back(id, std::move(callback));
    return id;
}

void CoCancellationToken::Remove(CallbackId id) {
    if (!actions) return;
    // The latest added is the one most often removed.
    for (auto it = actions->end(); it != actions->begin();) {
        --it;
        if (it->first != id) continue;
        // Taken out before the entry goes: what the callback holds may, as it is destroyed, add to or remove
        // from this token, which then finds the list whole.
        Callback gone = std::move(it->second);
        actions->erase(it);
        return;
    }
}

void CoCancellationToken::Cancel() {
    if (!actions) return;
    Invoke();
}

void CoCancellationToken::Invoke() {
    // Cancelled from here on, also for the callbacks about to run. A callback may drop the last reference to
    // this token, so only the local set is touched below.
    std::vector<std::pair<CallbackId, Callback>> taken = std::move(*actions);
    actions.reset();
    for (auto& [id, callback] : taken) {
        try {
            if (callback) callback();
        } catch (...) {
            // Unlike a plain pass that would stop here, the remaining waits are still ended.
            CoTaskBase::ExceptionHandler(std::current_exception());
        }
    }
}

}  // namespace forge
