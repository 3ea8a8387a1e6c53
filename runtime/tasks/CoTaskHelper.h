#pragma once
// Token test and combined waits. WaitAll / WaitAny consume the tasks they are given (the caller must neither
// await them nor take their outcome) and always complete successfully: a failed task counts as finished and
// its failure is reported through CoTask<>::ExceptionHandler, after the combined wait has resumed.

#include <memory>
#include <span>
#include <vector>

#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class CoTaskHelper {
public:
    // False without a token, else whether it is cancelled.
    static bool IsCancel(const std::shared_ptr<CoCancellationToken>& token) { return token && token->IsDispose(); }

    // Completes when every task has completed (at once for none).
    static CoTask<> WaitAll(std::span<CoTask<>> tasks) { return Combine(tasks, static_cast<int>(tasks.size())); }
    static CoTask<> WaitAll(std::vector<CoTask<>>& tasks) { return WaitAll(std::span<CoTask<>>(tasks)); }
    static CoTask<> WaitAll(std::vector<CoTask<>>&& tasks) { return WaitAll(std::span<CoTask<>>(tasks)); }

    // Completes when the first task completes (at once for none); later completions change nothing.
    static CoTask<> WaitAny(std::span<CoTask<>> tasks) { return Combine(tasks, 1); }
    static CoTask<> WaitAny(std::vector<CoTask<>>& tasks) { return WaitAny(std::span<CoTask<>>(tasks)); }
    static CoTask<> WaitAny(std::vector<CoTask<>>&& tasks) { return WaitAny(std::span<CoTask<>>(tasks)); }

private:
    // Moves every task out of `tasks` before its first suspension, so a temporary list is safe.
    static CoTask<> Combine(std::span<CoTask<>> tasks, int count);
};

}  // namespace forge
