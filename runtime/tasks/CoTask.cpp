#include "runtime/tasks/CoTask.h"

#include "platform/engine/log/EngineLog.h"

namespace forge {
namespace {

std::string FailureText(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        const std::string trace = ExceptionTrace(ex);
        return trace.empty() ? ExceptionText(ex) : ExceptionText(ex) + "\n" + trace;
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

void CoTaskExceptionHandler::operator()(const std::exception_ptr& e) const {
    if (handlers_.empty()) {
        eng::EngineLogError(FailureText(e));
        return;
    }
    // By index and on a copy: a handler may add another one, which then also sees this failure.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        Handler handler = handlers_[i];
        try {
            handler(e);
        } catch (...) {
            eng::EngineLogError("task failure handler threw: " + FailureText(std::current_exception()));
        }
    }
}

}  // namespace forge
