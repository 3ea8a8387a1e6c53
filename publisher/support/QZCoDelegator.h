#pragma once
// The kit's task runner. A task is a step sequence: a coroutine that says, at each co_yield, what it waits
// for before it goes on (some seconds of real time, the next frame, or a condition polled every frame).
// Started, it runs at once up to its first wait; the runner's Update moves it on, once a frame, on the
// unscaled clock, so that a pause of game time does not hold the kit's timeouts.
//
//     QZSteps Fetch() { while (!done()) co_yield QZWait::Seconds(0.1f); co_yield QZWait::Until(ready); }
//     QZCoDelegator::Instance()->StartTask(Fetch(), "Fetch");

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "publisher/support/SingletonViewBehaviour.h"

namespace forge::kit {

// What a step waits for.
struct QZWait {
    float seconds = 0.0f;         // real time before the next step; 0: the next frame
    std::function<bool()> until;  // when set: polled every frame, the next step comes once it holds

    static QZWait Seconds(float s) { return {s, {}}; }
    static QZWait NextFrame() { return {}; }
    static QZWait Until(std::function<bool()> condition) { return {0.0f, std::move(condition)}; }
};

// A step sequence: the coroutine type of kit tasks. Move-only; it owns its frame until the runner takes it.
class QZSteps {
public:
    struct promise_type {
        QZWait wait;
        std::exception_ptr error;
        QZSteps get_return_object() {
            return QZSteps(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(QZWait next) {
            wait = std::move(next);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    QZSteps() = default;
    QZSteps(QZSteps&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    QZSteps& operator=(QZSteps&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~QZSteps() { Reset(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class QZCoDelegator;
    explicit QZSteps(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// A started task; 0 is none.
struct QZTaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const QZTaskHandle&) const = default;
};

class QZCoDelegator final : public SingletonViewBehaviour<QZCoDelegator> {
public:
    QZCoDelegator() = default;
    // A copy of the node runs none of the original's tasks.
    QZCoDelegator(const QZCoDelegator& other) : SingletonViewBehaviour(other) {}
    ~QZCoDelegator() override;

    // Runs the steps up to their first wait; the handle of the task, or none when it ended there already
    // (or `steps` is empty).
    QZTaskHandle StartTask(QZSteps steps, std::string name = {});
    // Stops the task; a step that is running finishes first. Stopping an ended task does nothing.
    void StopTask(QZTaskHandle handle);
    // Stops every running task started under that name.
    void StopTask(std::string_view name);
    bool IsRunning(QZTaskHandle handle) const;
    size_t RunningCount() const;

    void Awake() override;
    void Update() override;

private:
    struct Task {
        uint64_t id;
        std::string name;
        QZSteps steps;
        float remaining = 0.0f;
        int64_t armedFrame = 0;  // the frame its current wait began in
        bool stopped = false;
    };
    // Runs the task's next step; false when it has ended (done, failed or stopped meanwhile).
    bool Step(Task& task);
    void Arm(Task& task);
    void DropEnded();

    // A deque: a step that starts a task adds to it, and the task being stepped stays where it is. Ended
    // tasks leave only when no step is under way.
    std::deque<Task> tasks_;
    uint64_t nextId_ = 1;
    int running_ = 0;  // steps under way: ended tasks are dropped once none is
};

}  // namespace forge::kit
