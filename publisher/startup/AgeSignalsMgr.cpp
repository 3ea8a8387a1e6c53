/*
 * Asks the store for the player's age signals, keeps the last good answer and derives the ad
 * restriction from it. Init has to run first; RequestAgeSignals then numbers a request and queues
 * the store's answer to the main thread, where OnSuccess or OnFailure checks that number. Those
 * two and ForceComplete record the outcome and end in CompleteRequest, which clears IsRequesting
 * and raises the events. A result once fetched survives later failures and timeouts, so the
 * queries go on answering from it.
 */
#include "publisher/startup/AgeSignalsMgr.h"

#include <exception>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/support/MainThreadDispatcher.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

std::string AgeOptionalText(const std::optional<int32_t>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

// Takes the raw number rather than the enum, so a status outside it, say 9, reads as "Unknown"
// just like 4.
const char* VerificationStatusName(int32_t status) {
    switch (status) {
        case 0:
            return "Verified";
        case 1:
            return "Supervised";
        case 2:
            return "SupervisedApprovalPending";
        case 3:
            return "SupervisedApprovalDenied";
        case 4:
            return "Unknown";
        case 5:
            return "Declared";
        default:
            return "Unknown";
    }
}

std::string AgeSignalsResult::ToString() const {
    // The install id identifies the install: it stays out of every log line.
    return std::string("AgeSignalsResult{userStatus=") +
           (userStatus ? VerificationStatusName(*userStatus) : "null") +
           ", ageLower=" + AgeOptionalText(ageLower) + ", ageUpper=" + AgeOptionalText(ageUpper) +
           ", mostRecentApprovalDate=" +
           (mostRecentApprovalDate ? std::to_string(*mostRecentApprovalDate) : "null") +
           ", timestamp=" + std::to_string(timestamp) + "}";
}

std::string AgeSignalsError::ToString() const {
    return "AgeSignalsError{errorCode=" + std::to_string(errorCode) + ", errorMessage=" + errorMessage + "}";
}

// Only sets the flag that RequestAgeSignals checks; a second call changes nothing.
void AgeSignalsMgr::Init() {
    if (IsInitialized) {
        QZLog::Log(TAG, "AgeSignalsMgr already initialized");
        return;
    }
    QZLog::Log(TAG, "Initializing AgeSignalsMgr...");
    QZLog::Log(TAG, "Android AgeSignalsManager initialized");
    IsInitialized = true;
    QZLog::Log(TAG, "AgeSignalsMgr initialized successfully");
}

// If a request is already running, RequestAgeSignals starts no second one and the loop waits for
// the running one, timed from this call. If none is running afterwards, because Init has not run
// or the submit threw, the loop ends without waiting.
QZSteps AgeSignalsMgr::RequestAgeSignalsWithTimeout(float timeout) {
    RequestAgeSignals();
    float waited = 0.0f;
    while (IsRequesting) {
        co_yield QZWait::Seconds(0.5f);
        waited += 0.5f;
        // Time moves in 0.5 s steps, so a timeout of 1.2 ends at 1.5 and a timeout of 0 still
        // waits one step. IsRequesting is read again because the answer may have come during the
        // step.
        if (IsRequesting && waited >= timeout) {
            QZLog::LogW(TAG, "Age signals request timed out");
            ForceComplete();
        }
    }
}

void AgeSignalsMgr::RequestAgeSignals() {
    if (IsRequesting) {
        QZLog::Log(TAG, "Age signals request already in progress");
        return;
    }
    if (!IsInitialized) {
        QZLog::LogW(TAG, "AgeSignalsMgr not initialized");
        return;
    }
    QZLog::Log(TAG, "Requesting age signals...");
    const uint64_t seq = ++_requestSeq;
    // The number and the flags are set before Check: if it throws, the catch below calls
    // OnFailure, which drops a call without the active number and a running request.
    _activeRequestSeq = seq;
    IsRequesting = true;
    IsCompleted = false;
    try {
        MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
        eng::AgeSignals().Check(
            [this, seq, dispatcher](eng::AgeSignalsAnswer answer) {
                // The answer moves into the queued task, which may run after the store's callback
                // has returned.
                dispatcher->Enqueue([this, seq, answer = std::move(answer)] {
                    AgeSignalsResult result;
                    result.userStatus = answer.userStatus;
                    result.ageLower = answer.ageLower;
                    result.ageUpper = answer.ageUpper;
                    result.installId = answer.installId;
                    result.mostRecentApprovalDate = answer.mostRecentApprovalDateMs;
                    result.timestamp = eng::DeviceClock().UtcNowMs();
                    OnSuccess(seq, result);
                });
            },
            [this, seq, dispatcher](eng::AgeSignalsFailure failure) {
                dispatcher->Enqueue([this, seq, failure = std::move(failure)] {
                    AgeSignalsError error;
                    // Matched by substring, so a package prefix on the class name does not matter.
                    // Only this class passes on its own code and message; any other failure
                    // becomes REQUEST_ERROR_CODE.
                    if (failure.className.find("AgeSignalsException") != std::string::npos) {
                        error.errorCode = failure.errorCode;
                        error.errorMessage = failure.message;
                    } else {
                        error.errorCode = REQUEST_ERROR_CODE;
                        error.errorMessage = "Unknown error";
                    }
                    OnFailure(seq, error);
                });
            });
    } catch (const std::exception& e) {
        QZLog::LogE(TAG, std::string("Failed to submit request: ") + e.what());
        OnFailure(seq, {REQUEST_ERROR_CODE, std::string("Request failed: ") + e.what()});
    }
}

void AgeSignalsMgr::OnSuccess(uint64_t seq, const AgeSignalsResult& result) {
    // A timed-out request stays the active number until the next one starts, so the number alone
    // would let its late answer in; IsRequesting turns it away.
    if (seq != _activeRequestSeq || !IsRequesting) {
        QZLog::LogW(TAG, "Ignoring outdated success callback (seq " + std::to_string(seq) + " vs " +
                             std::to_string(_activeRequestSeq) + ")");
        return;
    }
    // HasSuccessfulFetch is set after the copy, so an exception during a first fetch reaches
    // OnFailure with the flag still false and is recorded as the error. CompleteRequest stays
    // outside the try: what an event handler throws is not turned into a failed request.
    try {
        QZLog::Log(TAG, "Age signals result: " + result.ToString());
        CurrentResult = result;
        LastError.reset();
        HasSuccessfulFetch = true;
        LastFetchFailed = false;
    } catch (const std::exception& e) {
        OnFailure(seq, {SUCCESS_HANDLER_ERROR_CODE, std::string("Success callback error: ") + e.what()});
        return;
    }
    CompleteRequest();
}

void AgeSignalsMgr::OnFailure(uint64_t seq, const AgeSignalsError& error) {
    if (seq != _activeRequestSeq || !IsRequesting) {
        QZLog::LogW(TAG, "Ignoring outdated failure callback (seq " + std::to_string(seq) + " vs " +
                             std::to_string(_activeRequestSeq) + ")");
        return;
    }
    QZLog::Log(TAG, "Age signals error: " + error.ToString());
    if (error.errorCode == AgeSignalsError::SDK_VERSION_OUTDATED)
        QZLog::Log(TAG, "SDK version is outdated, please upgrade age-signals dependency");
    // The range picks a log line only: -8 and -1 get the warning, -10 and -100 do not, and the
    // request ends the same way for each.
    if (error.errorCode >= -8 && error.errorCode <= -1)
        QZLog::LogW(TAG, "Error " + std::to_string(error.errorCode) +
                             " is retryable, consider implementing retry logic");
    // With an earlier result kept, LastError stays as it was and CompleteRequest raises the
    // success event with that older result.
    if (HasSuccessfulFetch) {
        QZLog::Log(TAG, "Keeping previous successful result after error");
    } else {
        LastError = error;
        LastFetchFailed = true;
    }
    CompleteRequest();
}

void AgeSignalsMgr::ForceComplete() {
    if (!IsRequesting) return;
    QZLog::Log(TAG, "Force completing request (timeout)");
    if (HasSuccessfulFetch) {
        QZLog::Log(TAG, "Keeping previous successful result after timeout");
    } else {
        LastError = AgeSignalsError{TIMEOUT_ERROR_CODE, "Age signals request timed out"};
        LastFetchFailed = true;
    }
    CompleteRequest();
}

void AgeSignalsMgr::CompleteRequest() {
    // Cleared before the events, so a handler can start the next request from inside one.
    IsRequesting = false;
    IsCompleted = true;
    if (HasSuccessfulFetch && CurrentResult) {
        OnAgeSignalsSuccessEvent.Raise(*CurrentResult);
    } else if (LastError) {
        OnAgeSignalsErrorEvent.Raise(*LastError);
    }
    OnAgeSignalsComplete.Raise();
    AgeSignalsCallBackEvent.Raise();
}

// No result or no status means no restriction. A declared age restricts only with a known upper
// bound under 13: 12 restricts, 13 or a missing bound does not.
bool AgeSignalsMgr::ShouldRestrictAds() const {
    if (!CurrentResult || !CurrentResult->userStatus) return false;
    switch (static_cast<VerificationStatus>(*CurrentResult->userStatus)) {
        case VerificationStatus::Supervised:
        case VerificationStatus::SupervisedApprovalPending:
        case VerificationStatus::SupervisedApprovalDenied:
            return true;
        case VerificationStatus::Declared:
            return CurrentResult->ageUpper && *CurrentResult->ageUpper < 13;
        default:
            return false;
    }
}

bool AgeSignalsMgr::IsVerifiedAdult() const {
    return CurrentResult && CurrentResult->userStatus &&
           *CurrentResult->userStatus == static_cast<int32_t>(VerificationStatus::Verified);
}

// A verified status wins over the band. Otherwise bounds 13 and 15 give "13-15", an upper bound of
// 12 alone "0-12" and a lower bound of 16 alone "16+"; the status name serves only when both
// bounds are missing.
std::string AgeSignalsMgr::GetAgeRangeDescription() const {
    if (!CurrentResult) return "N/A";
    const AgeSignalsResult& r = *CurrentResult;
    if (IsVerifiedAdult()) return "18+ (Verified)";
    if (r.ageLower && r.ageUpper) return std::to_string(*r.ageLower) + "-" + std::to_string(*r.ageUpper);
    if (r.ageUpper) return "0-" + std::to_string(*r.ageUpper);
    if (r.ageLower) return std::to_string(*r.ageLower) + "+";
    if (r.userStatus) return VerificationStatusName(*r.userStatus);
    return "N/A";
}

void AgeSignalsMgr::Reset() {
    AgeSignalsMgr& m = Instance();
    m.OnAgeSignalsSuccessEvent.Clear();
    m.OnAgeSignalsErrorEvent.Clear();
    m.OnAgeSignalsComplete.Clear();
    m.AgeSignalsCallBackEvent.Clear();
    m.CurrentResult.reset();
    m.LastError.reset();
    m.IsInitialized = m.IsRequesting = m.IsCompleted = m.HasSuccessfulFetch = m.LastFetchFailed = false;
    // Answers of an earlier run's requests stay outdated.
    m._activeRequestSeq = ++m._requestSeq;
}

}  // namespace forge::kit
