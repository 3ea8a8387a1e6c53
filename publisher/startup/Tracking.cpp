/*
 * Runs the tracking request and reports its end through callBackEvent. Without a platform prompt
 * the request completes inside the call, so handlers must subscribe beforehand. With one, it stays
 * in Requesting until the answer or ForceCompleteATT ends it, whichever comes first.
 */
#include "publisher/startup/Tracking.h"

#include <exception>
#include <string>

#include "platform/services/Services.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {

const char* ATTStateName(ATTState state) {
    switch (state) {
        case ATTState::Requesting:
            return "Requesting";
        case ATTState::Completed:
            return "Completed";
        case ATTState::Failed:
            return "Failed";
        case ATTState::Timeout:
            return "Timeout";
        case ATTState::NotInitialized:
            break;
    }
    return "NotInitialized";
}

void Tracking::TryRequestTrackingSafe() {
    if (_isATTProcessing) {
        QZLog::DirectW(std::string(TAG) + " ATT请求正在进行中，忽略重复请求");
        return;
    }
    if (eng::TrackingPermission().HasPrompt()) {
        // A platform with a prompt answers later; the answer never allows more than this platform does.
        _isATTProcessing = true;
        // Set before Request, since an answer given inside that call would otherwise be
        // overwritten.
        _currentATTState = ATTState::Requesting;
        eng::TrackingPermission().Request([](bool) {
            // An answer after a forced completion or a Reset is dropped, so one request does not
            // notify twice.
            if (!_isATTProcessing) return;
            _isATTProcessing = false;
            _currentATTState = ATTState::Completed;
            InvokeCallback();
        });
        return;
    }
    QZLog::Direct(std::string(TAG) + " 非iOS平台，跳过ATT请求");
    _currentATTState = ATTState::Completed;
    InvokeCallback();
}

void Tracking::ForceCompleteATT() {
    if (!_isATTProcessing) return;
    QZLog::DirectW(std::string(TAG) + " 强制完成ATT流程");
    _isATTProcessing = false;
    _currentATTState = ATTState::Completed;
    _retryCount = 0;
    InvokeCallback();
}

// Callers set the state first, so handlers read Completed. A handler that throws ends the round
// for those after it.
void Tracking::InvokeCallback() {
    QZLog::Direct(std::string(TAG) + " 调用ATT完成回调");
    try {
        callBackEvent.Raise();
    } catch (const std::exception& e) {
        QZLog::DirectE(std::string(TAG) + " ATT回调执行异常: " + e.what());
    }
}

void Tracking::Reset() {
    callBackEvent.Clear();
    _currentATTState = ATTState::NotInitialized;
    _isATTProcessing = false;
    _retryCount = 0;
}

}  // namespace forge::kit
