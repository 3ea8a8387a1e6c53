#include "runtime/tasks/CoTaskHelper.h"

#include <exception>
#include <utility>

namespace forge {
namespace {

// Counts completions down; the combined wait's task is completed by the one that brings the count to zero.
struct TaskBlocker {
    int count = 0;
    CoTask<> tcs;  // empty until the combined wait suspends, and again once completed
};

CoVoid RunSubTask(std::shared_ptr<TaskBlocker> blocker, CoTask<> task) {
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    --blocker->count;
    if (blocker->count <= 0 && blocker->tcs) {
        CoTask<> t = std::move(blocker->tcs);
        t.SetResult();
    }
    // Only now, after the combined wait went on, does the failure end this detached operation and get reported.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

CoTask<> CoTaskHelper::Combine(std::span<CoTask<>> tasks, int count) {
    if (tasks.empty()) co_return;
    auto blocker = std::make_shared<TaskBlocker>();
    blocker->count = count;
    for (CoTask<>& task : tasks) RunSubTask(blocker, std::move(task));
    if (blocker->count <= 0) co_return;
    blocker->tcs = CoTask<>::Create(true);
    CoTask<> wait = blocker->tcs;
    // The sub-operations alone keep the blocker: if every task is dropped unfinished, this frame goes with them.
    blocker.reset();
    co_await wait;
}

}  // namespace forge
