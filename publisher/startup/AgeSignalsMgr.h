#pragma once
// The store's age signals: whether the player is a verified adult, a supervised child, and the age band the
// store knows. The kit asks once at start-up, before the ad network starts, so that a supervised player is
// never shown personalised ads. The store answers from any thread; the answer is handed to the main thread
// (MainThreadDispatcher) before it touches anything here. Each request is numbered, and an answer to an
// older request than the one running is dropped.

#include <cstdint>
#include <optional>
#include <string>

#include "publisher/support/KitEvent.h"
#include "publisher/support/QZCoDelegator.h"
#include "publisher/support/Singleton.h"

namespace forge::kit {

enum class VerificationStatus : int32_t {
    Verified = 0,
    Supervised = 1,
    SupervisedApprovalPending = 2,
    SupervisedApprovalDenied = 3,
    Unknown = 4,
    Declared = 5,
};
const char* VerificationStatusName(int32_t status);

struct AgeSignalsResult {
    std::optional<int32_t> userStatus;
    std::optional<int32_t> ageLower;
    std::optional<int32_t> ageUpper;
    std::string installId;
    std::optional<int64_t> mostRecentApprovalDate;  // UTC milliseconds
    int64_t timestamp = 0;                          // UTC milliseconds of the answer
    // The result as the log may show it: never the install id.
    std::string ToString() const;
};

struct AgeSignalsError {
    static constexpr int32_t SDK_VERSION_OUTDATED = -10;
    int32_t errorCode = 0;
    std::string errorMessage;
    std::string ToString() const;
};

class AgeSignalsMgr final : public Singleton<AgeSignalsMgr> {
public:
    static constexpr const char* TAG = "AgeSignalsMgr";
    static constexpr int32_t TIMEOUT_ERROR_CODE = -200;
    static constexpr int32_t REQUEST_ERROR_CODE = -100;
    static constexpr int32_t SUCCESS_HANDLER_ERROR_CODE = -101;

    KitEvent<const AgeSignalsResult&> OnAgeSignalsSuccessEvent;
    KitEvent<const AgeSignalsError&> OnAgeSignalsErrorEvent;
    KitEvent<> OnAgeSignalsComplete;
    KitEvent<> AgeSignalsCallBackEvent;

    std::optional<AgeSignalsResult> CurrentResult;
    std::optional<AgeSignalsError> LastError;
    bool IsInitialized = false;
    bool IsRequesting = false;
    bool IsCompleted = false;
    bool HasSuccessfulFetch = false;
    bool LastFetchFailed = false;

    void Init();
    // Requests, then checks every 0.5 s of real time; a request still running after `timeout` seconds is
    // forced to complete. Run on the kit's task runner.
    QZSteps RequestAgeSignalsWithTimeout(float timeout);
    void RequestAgeSignals();
    // Ends a running request as timed out; an earlier successful result stays.
    void ForceComplete();

    // A supervised player, or one who declared an age under 13.
    bool ShouldRestrictAds() const;
    bool IsVerifiedAdult() const;
    std::string GetAgeRangeDescription() const;

    // Back to a fresh process (tests).
    static void Reset();

private:
    friend class Singleton<AgeSignalsMgr>;
    AgeSignalsMgr() = default;
    void OnSuccess(uint64_t seq, const AgeSignalsResult& result);
    void OnFailure(uint64_t seq, const AgeSignalsError& error);
    void CompleteRequest();

    uint64_t _requestSeq = 0;
    uint64_t _activeRequestSeq = 0;
};

}  // namespace forge::kit
