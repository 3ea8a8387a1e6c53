#pragma once
// One-off result waits keyed by result type. One part of the game awaits the next record of a type on an
// ObjectWait (the client scene has one); another part, knowing nothing of the waiter, delivers it:
//
//     Wait_UIRewardHide r = co_await ObjectWaitSystem::Wait<Wait_UIRewardHide>(scene->GetComponent<ObjectWait>());
//     ...elsewhere: ObjectWaitSystem::Notify(objectWait, Wait_UIRewardHide{});
//
// At most one wait per type is pending on one ObjectWait. The record's Error tells how the wait ended.

#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

struct WaitTypeError {
    static constexpr int Success = 0;  // delivered by Notify
    static constexpr int Destroy = 1;  // the ObjectWait was destroyed while waiting
    static constexpr int Cancel = 2;   // the wait's token was cancelled
    static constexpr int Timeout = 3;  // reserved for a timed wait
};

// The base of result records: small value records that can be made empty.
struct IWaitType {
    int Error = WaitTypeError::Success;
};

template <typename T>
concept WaitResult = std::derived_from<T, IWaitType> && std::default_initializable<T> && std::copy_constructible<T>;

class IDestroyRun {
public:
    virtual ~IDestroyRun() = default;
    // Ends the pending wait with Error = Destroy.
    virtual void SetResult() = 0;
};

// One pending wait: the waiter's pooled task, absent once a result was delivered.
template <WaitResult K>
class ResultCallback final : public IDestroyRun {
public:
    bool IsDisposed() const { return !tcs; }
    const CoTask<K>& Task() const { return tcs; }

    // Resumes the waiter with `k`; the task is taken out first, so the waiter may wait again at once.
    void SetResult(K k) {
        if (!tcs) return;
        CoTask<K> t = std::move(tcs);
        t.SetResult(std::move(k));
    }
    void SetResult() override {
        K k{};
        k.Error = WaitTypeError::Destroy;
        SetResult(std::move(k));
    }

private:
    CoTask<K> tcs = CoTask<K>::Create(true);
};

class ObjectWait final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ObjectWait, Entity)

    // The pending wait of each result type.
    CsDictionary<std::type_index, std::shared_ptr<IDestroyRun>> tcss;
};

class ObjectWaitSystem {
public:
    // Waits for the next T delivered to `self`. A second pending wait for T fails with the dictionary's
    // duplicate-key error and leaves the first alone. Cancelling `cancellationToken` ends the wait inside the
    // Cancel call with an empty T whose Error is Cancel; a token already cancelled fails the wait (and leaves
    // no entry behind, so later waits for T still work).
    template <WaitResult T>
    static CoTask<T> Wait(ObjectWait* self, std::shared_ptr<CoCancellationToken> cancellationToken = nullptr) {
        auto callback = std::make_shared<ResultCallback<T>>();
        self->tcss.Add(typeid(T), callback);
        CoCancellationToken::CallbackId cancelAction = 0;
        if (cancellationToken) {
            try {
                cancelAction = cancellationToken->Add([self] {
                    T cancelled{};
                    cancelled.Error = WaitTypeError::Cancel;
                    Notify(self, std::move(cancelled));
                });
            } catch (...) {
                self->tcss.Remove(typeid(T));
                throw;
            }
        }
        CoTask<T> task = callback->Task();
        // The table keeps the callback; holding it here too would let this frame keep itself alive.
        callback.reset();
        T result{};
        try {
            result = co_await task;
        } catch (...) {
            if (cancellationToken) cancellationToken->Remove(cancelAction);
            throw;
        }
        if (cancellationToken) cancellationToken->Remove(cancelAction);
        co_return result;
    }

    // Delivers `obj` to the pending wait for T, which resumes inside this call; nothing when none is pending
    // (the record is not kept for a later wait).
    template <WaitResult T>
    static void Notify(ObjectWait* self, T obj) {
        std::shared_ptr<IDestroyRun>* entry = self->tcss.Find(typeid(T));
        if (!entry) return;
        std::shared_ptr<IDestroyRun> callback = std::move(*entry);
        self->tcss.Remove(typeid(T));
        static_cast<ResultCallback<T>&>(*callback).SetResult(std::move(obj));
    }
};

}  // namespace forge
