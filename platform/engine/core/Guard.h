#pragma once
// Engine callbacks into game code (behaviour steps, frame hooks, completion callbacks) run guarded: an
// exception is written to the engine's error log and the caller goes on with the next callback.

#include <exception>
#include <functional>
#include <string>

namespace forge::eng {

// How an exception reads in the log. The runtime installs its own so that its exceptions show their type
// and stack; by default it is what().
using ExceptionFormatter = std::function<std::string(const std::exception&)>;
void SetExceptionFormatter(ExceptionFormatter formatter);  // null restores the default
std::string FormatException(const std::exception& e);

// Runs f; logs and swallows what it throws.
void Guarded(const std::function<void()>& f);

void LogCaughtException(const std::exception& e);
void LogCaughtUnknown();

template <class F>
void GuardedCall(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogCaughtException(e);
    } catch (...) {
        LogCaughtUnknown();
    }
}

}  // namespace forge::eng
