#pragma once
// Single-threaded awaitable tasks. An async function returning CoTask<> / CoTask<T> is a C++20 coroutine that
// starts at once and runs on the caller's stack until its first wait that really suspends; completing a task
// resumes its one waiter inside SetResult/SetException. There is no scheduler and no thread hop.
//
// Ownership of suspended work: a task's state is shared (reference-counted) by its producer and its consumer.
// While a coroutine is suspended on a task, the task's continuation slot owns the suspended frame and the
// awaiting frame itself holds no reference to the task (awaiting consumes the handle). So when the producer
// drops a pending task nobody else holds, the state is freed and destroys the frame waiting on it, which in
// turn releases the task that frame would have completed: the whole waiting chain unwinds instead of leaking.
// Any other awaitable that keeps a coroutine handle should do the same: destroy the handle if it is dropped
// without being resumed.
//
// Writing and awaiting:
//     CoTask<int> Count(Entity* e) { co_await Timer(100); co_return 3; }
//     CoTask<> Run() { CoTask<int> c = Count(e); int n = co_await c; ... }   // bind, then await the local
// A task is awaited by one operation, once; `co_await t` empties `t`. Hand tasks on with std::move: a frame that
// keeps its own copy of a task it (indirectly) waits on keeps itself alive when that wait is abandoned. Failures travel to the awaiter and are
// rethrown at its wait point; they are reported through CoTask<>::ExceptionHandler only when they reach a
// detached start (StartDetached), a fire-and-forget CoVoid operation or a cancellation callback.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/Exception.h"

#ifndef FORGE_FRAME_POOL_OFF
#if defined(__SANITIZE_ADDRESS__)
#define FORGE_FRAME_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORGE_FRAME_POOL_OFF 1
#endif
#endif
#endif
#ifndef FORGE_FRAME_POOL_OFF
#define FORGE_FRAME_POOL_OFF 0
#endif

namespace forge {

enum class AwaiterStatus : std::uint8_t {
    Pending = 0,
    Succeeded = 1,
    Faulted = 2,
};

// The process-wide list of failure handlers; calling it calls every handler in the order added.
class CoTaskExceptionHandler {
public:
    using Handler = std::function<void(const std::exception_ptr&)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    CoTaskExceptionHandler& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    // With no handler installed the failure goes to the engine log, so it is never lost. A handler that
    // throws is noted in the engine log and the remaining handlers still run.
    void operator()(const std::exception_ptr& e) const;

private:
    std::vector<Handler> handlers_;
};

template <typename T = void>
class CoTask;
template <typename T>
class CoTaskMethodBuilder;
struct CoTaskCompleted;
struct CoVoid;

// What CoTask<> and every CoTask<T> share: the one failure handler list and the completed awaitable.
class CoTaskBase {
public:
    static inline CoTaskExceptionHandler ExceptionHandler;
    static CoTaskCompleted CompletedTask();

    // Empties the pools of every result type used so far (test isolation).
    static void ClearAllPools() {
        for (void (*clear)() : PoolClearers()) clear();
    }

protected:
    static std::vector<void (*)()>& PoolClearers() {
        static std::vector<void (*)()> clearers;
        return clearers;
    }
};

namespace detail {

struct NoValue {
    friend bool operator==(NoValue, NoValue) = default;
};

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, NoValue, T>;

template <typename T>
class TaskState {
public:
    using Callback = std::variant<std::monostate, std::coroutine_handle<>, std::function<void()>, std::exception_ptr>;

    explicit TaskState(bool pooled) : fromPool(pooled) {}
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState() {
        // A frame still suspended on this task can never resume: destroy it (see the header comment).
        if (auto* h = std::get_if<std::coroutine_handle<>>(&callback)) h->destroy();
    }

    void Register(Callback continuation) {
        if (std::holds_alternative<std::coroutine_handle<>>(callback) ||
            std::holds_alternative<std::function<void()>>(callback)) {
            throw InvalidOperationException("CoTask is already awaited: a task has only one continuation");
        }
        callback = std::move(continuation);
    }

    // Register for a suspending frame: an empty slot takes it in place.
    void RegisterFrame(std::coroutine_handle<> frame) {
        if (std::holds_alternative<std::monostate>(callback)) {
            callback.template emplace<std::coroutine_handle<>>(frame);
            return;
        }
        Register(frame);
    }

    // Takes the continuation out of the slot; the caller runs it after the state is final.
    Callback TakeContinuation() { return std::exchange(callback, std::monostate{}); }

    static void Run(Callback& c) {
        if (auto* h = std::get_if<std::coroutine_handle<>>(&c)) {
            std::coroutine_handle<> frame = *h;
            *h = nullptr;
            frame.resume();
        } else if (auto* f = std::get_if<std::function<void()>>(&c)) {
            if (*f) (*f)();
        }
    }

    int refs = 0;
    const bool fromPool;
    AwaiterStatus state = AwaiterStatus::Pending;
    TaskValue<T> value{};
    Callback callback;
};

template <typename T>
class CoTaskAwaiter;

template <typename T>
CoVoid Detached(CoTask<T> task);

}  // namespace detail

// The awaitable result of an async operation, without (CoTask<>) or with (CoTask<T>) a value. A cheap
// reference-counted handle; an empty handle (default-constructed, or after being awaited) is "no task".
template <typename T>
class [[nodiscard]] CoTask : public CoTaskBase {
    using State = detail::TaskState<T>;

public:
    using promise_type = CoTaskMethodBuilder<T>;
    using ValueType = T;

    CoTask() = default;
    CoTask(const CoTask& other) : s_(other.s_) { Retain(); }
    CoTask(CoTask&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    CoTask& operator=(const CoTask& other) {
        CoTask copy(other);
        swap(copy);
        return *this;
    }
    CoTask& operator=(CoTask&& other) noexcept {
        CoTask moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~CoTask() { Release(); }

    // A Pending task: a new one, or with fromPool the oldest recycled task of this result type.
    static CoTask Create(bool fromPool = false) {
        if (fromPool) {
            StatePool& pool = Pool();
            if (!pool.empty()) [[likely]]
                return CoTask(pool.take_front(), Adopt{});
        }
        return CoTask(NewState(fromPool), Adopt{});
    }

    // A pooled task completed with `result`: what the task builder hands back from a body that returns
    // without waiting, made without a coroutine frame.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    static CoTask FromResult(std::type_identity_t<U> result) {
        CoTask t = Create(true);
        t.SetResult(std::move(result));
        return t;
    }

    CoTask& GetAwaiter() { return *this; }
    explicit operator bool() const { return s_ != nullptr; }
    bool IsCompleted() const { return state().state != AwaiterStatus::Pending; }
    AwaiterStatus Status() const { return state().state; }
    bool FromPool() const { return state().fromPool; }

    // Takes the outcome: the value, or rethrows the stored failure; a pooled task goes back to its pool here
    // and must not be touched afterwards.
    T GetResult() { return TakeResult(state()); }

    // Completes the task; the continuation, if any, runs before this returns.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(std::type_identity_t<U> result) {
        State& s = PendingState();
        s.state = AwaiterStatus::Succeeded;
        s.value = std::move(result);
        Complete(s);
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        State& s = PendingState();
        s.state = AwaiterStatus::Succeeded;
        Complete(s);
    }

    void SetException(std::exception_ptr e) {
        if (!e) throw ArgumentNullException("CoTask.SetException needs an exception");
        State& s = PendingState();
        typename State::Callback c = s.TakeContinuation();
        s.state = AwaiterStatus::Faulted;
        s.callback = std::move(e);
        State::Run(c);
    }
    // Convenience: stores a copy of `e` (of its static type).
    template <typename E>
        requires std::is_base_of_v<std::exception, E>
    void SetException(const E& e) {
        SetException(std::make_exception_ptr(e));
    }

    // Registers the one continuation; on a completed task it runs at once. A continuation must not throw.
    void OnCompleted(std::function<void()> continuation) {
        State& s = state();
        if (s.state != AwaiterStatus::Pending) {
            if (continuation) continuation();
            return;
        }
        s.Register(std::move(continuation));
    }
    void UnsafeOnCompleted(std::function<void()> continuation) { OnCompleted(std::move(continuation)); }

    // Waits for the task without a waiting caller: a failure goes to ExceptionHandler (at once when the task
    // already failed, else inside the producer's SetException); a value is dropped. Do not await it as well.
    void StartDetached() const {
        // A task that has completed needs no waiting frame: its outcome is taken here, as the frame would
        // take it at once, and a failure goes where the frame's would.
        if (s_ && s_->state != AwaiterStatus::Pending) {
            try {
                static_cast<void>(TakeResult(*s_));
            } catch (...) {
                ExceptionHandler(std::current_exception());
            }
            return;
        }
        detail::Detached(*this);
    }

    friend bool operator==(const CoTask& a, const CoTask& b) { return a.s_ == b.s_; }

    // Awaiting consumes the handle (see the header comment).
    detail::CoTaskAwaiter<T> operator co_await() & { return detail::CoTaskAwaiter<T>(std::move(*this)); }
    detail::CoTaskAwaiter<T> operator co_await() && { return detail::CoTaskAwaiter<T>(std::move(*this)); }

    // The recycled tasks of this result type (test isolation and diagnostics).
    static std::size_t PoolCount() { return Pool().size(); }
    static void ClearPool() { Pool().clear(); }

private:
    friend class detail::CoTaskAwaiter<T>;
    static constexpr std::size_t kPoolLimit = 1000;

    explicit CoTask(State* s) : s_(s) { Retain(); }
    // Takes over a count the caller held.
    struct Adopt {};
    CoTask(State* s, Adopt) : s_(s) {}
    // A new state holding one count; out of line, so that a pooled create stays short.
    [[gnu::noinline]] static State* NewState(bool fromPool) {
        State* s = new State(fromPool);
        ++s->refs;
        return s;
    }

    // The recycled states of one result type, oldest first, on one ring of power-of-two size; each holds
    // one count. Raw states rather than handles, and growing out of line, keep the steps of every recycle
    // and every pooled create short.
    class StatePool {
    public:
        StatePool() = default;
        StatePool(const StatePool&) = delete;
        StatePool& operator=(const StatePool&) = delete;
        ~StatePool() { clear(); }

        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        State* take_front() {
            State* s = ring_[head_];
            head_ = (head_ + 1) & mask_;
            --size_;
            return s;
        }
        void push_back(State* s) {
            if (size_ == ring_.size()) Grow();
            ring_[(head_ + size_) & mask_] = s;
            ++size_;
        }
        // Gives up the counts front first.
        void clear() {
            while (size_ > 0) {
                State* s = take_front();
                if (--s->refs == 0) Free(s);
            }
            head_ = 0;
        }

    private:
        [[gnu::noinline]] void Grow() {
            std::vector<State*> bigger(ring_.empty() ? 64 : ring_.size() * 2);
            for (std::size_t i = 0; i < size_; ++i) bigger[i] = ring_[(head_ + i) & mask_];
            ring_ = std::move(bigger);
            mask_ = ring_.size() - 1;
            head_ = 0;
        }
        std::vector<State*> ring_;
        std::size_t mask_ = 0;
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };

    // Made at the first use, which also enters it among the pools ClearAllPools empties; every later use
    // reads the pointer kept then (zero until that first use, at whatever point of the program it comes).
    static StatePool& Pool() {
        if (StatePool* pool = pool_) [[likely]]
            return *pool;
        return MakePool();
    }
    [[gnu::noinline]] static StatePool& MakePool() {
        static StatePool& pool = [] () -> StatePool& {
            static StatePool queue;
            PoolClearers().push_back([] { Pool().clear(); });
            return queue;
        }();
        pool_ = &pool;
        return pool;
    }
    static inline StatePool* pool_ = nullptr;

    State& state() const {
        if (!s_) throw InvalidOperationException("empty CoTask handle");
        return *s_;
    }

    State& PendingState() {
        State& s = state();
        if (s.state != AwaiterStatus::Pending) throw InvalidOperationException("TaskT_TransitionToFinal_AlreadyCompleted");
        return s;
    }

    static void Complete(State& s) {
        // Most tasks complete with nobody waiting yet, or with one suspended frame waiting: both without
        // moving the slot through a temporary.
        if (std::holds_alternative<std::monostate>(s.callback)) return;
        if (auto* h = std::get_if<std::coroutine_handle<>>(&s.callback)) {
            std::coroutine_handle<> frame = *h;
            s.callback.template emplace<std::monostate>();
            // From here on the state may be recycled and reused by the frame; it is not touched again.
            frame.resume();
            return;
        }
        typename State::Callback c = s.TakeContinuation();
        State::Run(c);
    }

    static T TakeResult(State& s) {
        if (s.state == AwaiterStatus::Succeeded) [[likely]] {
            if constexpr (std::is_void_v<T>) {
                Recycle(s);
                return;
            } else {
                T value = ReadValue(s);
                Recycle(s);
                return value;
            }
        }
        return TakeOtherResult(s);
    }
    // The failed and the pending cases of TakeResult, out of line.
    [[gnu::noinline]] static T TakeOtherResult(State& s) {
        if (s.state == AwaiterStatus::Faulted) {
            std::exception_ptr e;
            if (auto* p = std::get_if<std::exception_ptr>(&s.callback)) e = std::move(*p);
            s.callback = std::monostate{};
            Recycle(s);
            if (e) std::rethrow_exception(e);
            // A non-pooled task whose failure was already taken: nothing left to throw.
            if constexpr (std::is_void_v<T>) {
                return;
            } else {
                return ReadValue(s);
            }
        }
        if constexpr (std::is_void_v<T>) {
            throw NotSupportedException(
                "CoTask does not allow call GetResult directly when task not completed. Please use 'await'.");
        } else {
            throw NotSupportedException(
                "CoTask<T> does not allow call GetResult directly when task not completed. Please use 'await'.");
        }
    }

    static T ReadValue(State& s)
        requires(!std::is_void_v<T>)
    {
        // A pooled value is about to be reset anyway; a non-pooled task keeps its outcome for a later read.
        if constexpr (std::is_copy_constructible_v<T>) {
            if (!s.fromPool) return s.value;
        }
        return std::move(s.value);
    }

    static void Recycle(State& s) {
        if (!s.fromPool) return;
        s.state = AwaiterStatus::Pending;
        // A completed task's slot is already empty once its outcome is taken.
        if (!std::holds_alternative<std::monostate>(s.callback)) s.callback = std::monostate{};
        s.value = detail::TaskValue<T>{};
        StatePool& pool = Pool();
        if (pool.size() > kPoolLimit) return;  // at most 1001 kept per type
        ++s.refs;
        pool.push_back(&s);
    }

    void Retain() {
        if (s_) ++s_->refs;
    }
    // Inline: most handles released are empty (moved on or awaited); only freeing a state is a call.
    [[gnu::always_inline]] void Release() {
        if (s_ && --s_->refs == 0) Free(s_);
        s_ = nullptr;
    }
    [[gnu::noinline]] static void Free(State* s) { delete s; }
    void swap(CoTask& other) noexcept { std::swap(s_, other.s_); }

    State* s_ = nullptr;
};

namespace detail {

template <typename T>
class CoTaskAwaiter {
public:
    explicit CoTaskAwaiter(CoTask<T>&& task) : task_(std::move(task)), s_(task_.s_) {
        if (!s_) throw InvalidOperationException("empty CoTask handle awaited");
    }
    CoTaskAwaiter(const CoTaskAwaiter&) = delete;
    CoTaskAwaiter& operator=(const CoTaskAwaiter&) = delete;

    bool await_ready() const noexcept { return s_->state != AwaiterStatus::Pending; }
    void await_suspend(std::coroutine_handle<> frame) {
        s_->RegisterFrame(frame);
        // The slot now owns this frame; give up our reference so that a task nobody completes frees the frame.
        // If that was the last reference the frame (and this awaiter) is destroyed right here: touch nothing.
        CoTask<T> drop = std::move(task_);
    }
    T await_resume() { return CoTask<T>::TakeResult(*s_); }

private:
    CoTask<T> task_;
    TaskState<T>* s_;
};

}  // namespace detail

namespace detail {

// Coroutine frames come and go by the hundred each frame; freed ones are kept per size class (of 64 bytes,
// up to 2 KiB) for the next frame of that size, per thread. Under AddressSanitizer frames go straight to the
// global heap, so that a use after free is still caught.
class FramePool {
public:
    static void* Allocate(std::size_t size) {
#if !FORGE_FRAME_POOL_OFF
        if (const std::size_t c = ClassOf(size); c < kClasses) {
            Lists& lists = Local();
            if (Block* b = lists.free[c]) {
                lists.free[c] = b->next;
                --lists.count[c];
                return b;
            }
            return ::operator new((c + 1) * kGrain);
        }
#endif
        return ::operator new(size);
    }
    static void Free(void* p, std::size_t size) noexcept {
#if !FORGE_FRAME_POOL_OFF
        if (const std::size_t c = ClassOf(size); c < kClasses) {
            Lists& lists = Local();
            if (lists.count[c] < kKept && !lists.closed && lists.guarded) [[likely]] {
                Keep(lists, c, p);
                return;
            }
            FreeRarely(p, c);
            return;
        }
#endif
        static_cast<void>(size);
        ::operator delete(p);
    }

private:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;
    static constexpr std::uint32_t kKept = 512;
    struct Block {
        Block* next;
    };
    // Trivially destructible, so that frames freed while the thread ends (static destructors included) still
    // find it; the guard below gives the kept blocks back at the end of the thread and closes the lists.
    struct Lists {
        Block* free[kClasses];
        std::uint32_t count[kClasses];
        bool guarded;
        bool closed;
    };
    struct Closer {
        ~Closer() {
            Lists& lists = Local();
            lists.closed = true;
            for (std::size_t c = 0; c < kClasses; ++c) {
                while (Block* b = lists.free[c]) {
                    lists.free[c] = b->next;
                    ::operator delete(b);
                }
                lists.count[c] = 0;
            }
        }
    };
    static void Guard() {
        static thread_local Closer closer;
        Local().guarded = true;
    }
    static void Keep(Lists& lists, std::size_t c, void* p) noexcept {
        auto* b = static_cast<Block*>(p);
        b->next = lists.free[c];
        lists.free[c] = b;
        ++lists.count[c];
    }
    // Free's other cases, out of line: the first block kept on this thread, and blocks not kept.
    [[gnu::noinline]] static void FreeRarely(void* p, std::size_t c) noexcept {
        Lists& lists = Local();
        if (lists.count[c] < kKept && !lists.closed) {
            if (!lists.guarded) Guard();
            Keep(lists, c, p);
            return;
        }
        ::operator delete(p);
    }
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    static Lists& Local() {
        static thread_local Lists lists{};
        return lists;
    }
};

// The allocation of every task builder's frame.
struct PooledFrame {
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }
};

// The builder of operations that nothing can wait for: a normal end does nothing, a failure escaping the body
// is reported.
template <typename Result>
struct ReportingBuilder : PooledFrame {
    Result get_return_object() const noexcept { return {}; }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const { CoTaskBase::ExceptionHandler(std::current_exception()); }
};

}  // namespace detail

// The result kind of a fire-and-forget operation; not awaitable. A failure escaping its body goes to
// CoTask<>::ExceptionHandler.
struct CoVoid {
    using promise_type = detail::ReportingBuilder<CoVoid>;
    bool IsCompleted() const { return true; }
    void OnCompleted(const std::function<void()>&) const {}
    void UnsafeOnCompleted(const std::function<void()>&) const {}
    // States that nobody waits for the operation; does nothing.
    void StartDetached() const {}
};
using AsyncCoVoidMethodBuilder = CoVoid::promise_type;

// An awaitable that is always complete (CoTask<>::CompletedTask()); awaiting it never suspends.
struct CoTaskCompleted {
    using promise_type = detail::ReportingBuilder<CoTaskCompleted>;
    CoTaskCompleted GetAwaiter() const { return *this; }
    bool IsCompleted() const { return true; }
    void GetResult() const {}
    void OnCompleted(const std::function<void()>&) const {}
    void UnsafeOnCompleted(const std::function<void()>&) const {}

    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
using AsyncCoTaskCompletedMethodBuilder = CoTaskCompleted::promise_type;

inline CoTaskCompleted CoTaskBase::CompletedTask() { return {}; }

namespace detail {

// The promise parts shared by both task builders: the task comes from the pool, the body starts at once, and
// the frame frees itself when the body ends. The builder keeps no reference to a suspended frame.
template <typename T>
class TaskBuilderBase : public PooledFrame {
public:
    CoTask<T> get_return_object() { return tcs; }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() {
        // Already completed: a continuation run by our own completion threw; let it reach the resumer.
        if (!tcs) throw;
        CoTask<T> t = std::move(tcs);
        t.SetException(std::current_exception());
    }
    const CoTask<T>& Task() const { return tcs; }

protected:
    // Detached from the builder before completing: the continuation may reuse the recycled task.
    CoTask<T> tcs = CoTask<T>::Create(true);
};

template <typename T>
CoVoid Detached(CoTask<T> task) {
    co_await task;
}

}  // namespace detail

template <typename T>
class CoTaskMethodBuilder : public detail::TaskBuilderBase<T> {
public:
    void return_value(T value) {
        CoTask<T> t = std::move(this->tcs);
        t.SetResult(std::move(value));
    }
};

template <>
class CoTaskMethodBuilder<void> : public detail::TaskBuilderBase<void> {
public:
    void return_void() {
        CoTask<> t = std::move(this->tcs);
        t.SetResult();
    }
};

}  // namespace forge
