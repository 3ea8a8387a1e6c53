#include "publisher/support/QZCoDelegator.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/time/FrameTime.h"

namespace forge::kit {

QZCoDelegator::~QZCoDelegator() = default;

void QZCoDelegator::Awake() {
    SingletonViewBehaviour::Awake();
    if (!IsTheInstance()) return;
    // The runner lives as long as the kit, across scene loads (a root only: one placed below another node
    // goes with it).
    if (!GetNode().Parent()) GetNode().DontDestroyOnLoad();
}

void QZCoDelegator::Arm(Task& task) {
    task.remaining = task.steps.handle_.promise().wait.seconds;
    task.armedFrame = eng::Time().frameCount;
}

namespace {
void LogFailure(const std::string& name, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        eng::EngineLogError("QZCoDelegator: the task '" + name + "' failed: " + e.what());
    } catch (...) {
        eng::EngineLogError("QZCoDelegator: the task '" + name + "' failed");
    }
}
}  // namespace

bool QZCoDelegator::Step(Task& task) {
    auto handle = task.steps.handle_;
    ++running_;
    handle.resume();
    --running_;
    if (handle.promise().error) {
        LogFailure(task.name, handle.promise().error);
        return false;
    }
    if (handle.done() || task.stopped) return false;
    Arm(task);
    return true;
}

QZTaskHandle QZCoDelegator::StartTask(QZSteps steps, std::string name) {
    if (!steps) return {};
    Task& task = tasks_.emplace_back(Task{nextId_++, std::move(name), std::move(steps)});
    if (Step(task)) return {task.id};
    task.stopped = true;
    DropEnded();
    return {};
}

void QZCoDelegator::DropEnded() {
    if (running_ == 0) std::erase_if(tasks_, [](const Task& t) { return t.stopped; });
}

void QZCoDelegator::StopTask(QZTaskHandle handle) {
    for (Task& t : tasks_)
        if (t.id == handle.id) t.stopped = true;
    DropEnded();
}

void QZCoDelegator::StopTask(std::string_view name) {
    for (Task& t : tasks_)
        if (t.name == name) t.stopped = true;
    DropEnded();
}

bool QZCoDelegator::IsRunning(QZTaskHandle handle) const {
    return handle && std::any_of(tasks_.begin(), tasks_.end(),
                                 [&](const Task& t) { return t.id == handle.id && !t.stopped; });
}

size_t QZCoDelegator::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.stopped; }));
}

void QZCoDelegator::Update() {
    // Most of a run has no task: nothing to list or drop then.
    if (tasks_.empty()) return;
    const float dt = eng::Time().unscaledDeltaTime;
    // The tasks listed when the pass starts; those started by a step wait for the next frame.
    std::vector<Task*> listed;
    listed.reserve(tasks_.size());
    for (Task& t : tasks_) listed.push_back(&t);
    // A wait's condition may stop tasks too: none leaves the list before the pass is over.
    ++running_;
    for (Task* task : listed) {
        // A wait begun in this frame (by a behaviour that ran before the runner) counts from the next one.
        if (task->stopped || task->armedFrame == eng::Time().frameCount) continue;
        const QZWait& wait = task->steps.handle_.promise().wait;
        if (wait.until) {
            // A condition that throws ends its own task, as a failing step does; the pass goes on.
            bool holds = false;
            try {
                holds = wait.until();
            } catch (...) {
                LogFailure(task->name, std::current_exception());
                task->stopped = true;
                continue;
            }
            if (!holds || task->stopped) continue;
        } else {
            task->remaining -= dt;
            if (task->remaining > 0.0f) continue;
        }
        if (!Step(*task)) task->stopped = true;
    }
    --running_;
    DropEnded();
}

}  // namespace forge::kit
