#pragma once
// The tracking permission: the platform's prompt that lets the player allow tracking across apps. This
// platform has none, so a request completes at once and tracking is never allowed.

#include "publisher/support/KitEvent.h"

namespace forge::kit {

enum class ATTState : int { NotInitialized = 0, Requesting = 1, Completed = 2, Failed = 3, Timeout = 4 };
const char* ATTStateName(ATTState state);

class Tracking {
public:
    static constexpr const char* TAG = "[ATT_Tracking]";
    static constexpr int MAX_RETRY_COUNT = 3;
    static constexpr float ATT_TIMEOUT = 30.0f;
    static constexpr float RETRY_DELAY = 2.0f;

    static inline KitEvent<> callBackEvent;

    static ATTState CurrentATTState() { return _currentATTState; }
    static bool isTrackingAllow() { return false; }
    static bool IsAdvertisingTrackingAuthorized() { return false; }
    static bool TryIsAdvertisingTracking() { return false; }

    static void TryRequestTrackingSafe();
    // Ends a running request as completed.
    static void ForceCompleteATT();

    // Back to a fresh process (tests).
    static void Reset();

private:
    static void InvokeCallback();

    static inline ATTState _currentATTState = ATTState::NotInitialized;
    static inline bool _isATTProcessing = false;
    static inline int _retryCount = 0;
};

}  // namespace forge::kit
