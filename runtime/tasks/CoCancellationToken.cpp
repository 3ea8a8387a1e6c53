#include "runtime/tasks/CoCancellationToken.h"

#include "runtime/core/Exception.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

CoCancellationToken::CallbackId CoCancellationToken::Add(Callback callback) {
    if (!actions) throw InvalidOperationException("CoCancellationToken is already cancelled");
    CallbackId id = nextId++;
    actions->emplace(id, std::move(callback));
    return id;
}

void CoCancellationToken::Remove(CallbackId id) {
    if (actions) actions->erase(id);
}

void CoCancellationToken::Cancel() {
    if (!actions) return;
    Invoke();
}

void CoCancellationToken::Invoke() {
    // Cancelled from here on, also for the callbacks about to run. A callback may drop the last reference to
    // this token, so only the local set is touched below.
    std::map<CallbackId, Callback> taken = std::move(*actions);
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
