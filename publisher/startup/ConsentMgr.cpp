/*
 * Runs the consent flow and tells the rest of the kit whether ads may be requested and
 * personalised. Init starts a numbered flow, GatherConsent asks for a status update, OnInfoUpdated
 * shows the form if the status is not settled, and Complete ends the flow and raises
 * ConsentCallBackEvent at most once per flow. Callbacks that carry an older flow number are
 * dropped, and an abandoned flow ignores its late answers.
 */
#include "publisher/startup/ConsentMgr.h"

#include <exception>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/SDKBundle.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

// The test devices of the developer builds, as the consent service hashes them.
constexpr const char* kTestDeviceHex = "5E888B1D431FA431219558FC20930C1F";
constexpr const char* kTestDeviceUuid = "c7a41e93-2b5d-4f80-9e16-3d8a0b72c5f4";

std::string ConsentBool(bool value) {
    return value ? "True" : "False";
}

std::string ConsentStatusText() {
    return eng::ConsentStatusName(eng::Consent().Status());
}

bool ConsentSettled(eng::ConsentStatus status) {
    return status == eng::ConsentStatus::Obtained || status == eng::ConsentStatus::NotRequired;
}

}  // namespace

bool ConsentMgr::ShouldDeferATTForConsentForm() const {
    return IsConsentFormPending && eng::Consent().Status() == eng::ConsentStatus::Required;
}

// Reads the live status, not the flow's outcome, so it can be true before the flow ends or after
// one that failed.
bool ConsentMgr::CanRequestAds() const {
    return ConsentSettled(eng::Consent().Status());
}

// Stays false until a flow has completed without failing, even if the status is already settled.
// With consent obtained, a recorded refusal gives false, while a choice that is not recorded
// counts as yes.
bool ConsentMgr::CanPersonaliseAds() const {
    if (FlowFailed() || !completionInvoked) return false;
    const eng::ConsentStatus status = eng::Consent().Status();
    if (status == eng::ConsentStatus::NotRequired) return true;
    return status == eng::ConsentStatus::Obtained && eng::Consent().Choice().value_or(true);
}

bool ConsentMgr::IsShowTime() {
    if (SDKBundle::IsEnableDevMode()) return true;
    return eng::DeviceClock().UtcNowMs() >= kShowFromUtcMs;
}

void ConsentMgr::Init() {
    const int flow = ++flow_;
    completionInvoked = false;
    isFlowAbandoned = false;
    failed_ = false;
    IsConsentUpdateCompleted = false;
    IsConsentFormPending = false;
    ATTDecision = ATTConsentDecision::Pending;
    ATTDecisionReason = "not_evaluated";
    const bool devMode = SDKBundle::IsEnableDevMode();
    QZLog::Direct("[UMP_ATT] flow_start platform=Android, devMode=" + ConsentBool(devMode) +
                  ", mode=legacy_independent");
    if (devMode) {
        eng::Consent().Reset();
        QZLog::Direct("[UMP_ATT] dev_mode_consent_reset");
    }
    // The ad network is not started here: the ad manager starts it once this flow has ended, so nothing
    // reaches it before the player's answer is known.
    if (ConsentSettled(eng::Consent().Status())) Complete(std::nullopt);
    // Complete runs the event's handlers inline, and one of them may call Init or Reset; this flow
    // then stops here. Otherwise the update below still runs after an early completion, to refresh
    // the stored status.
    if (flow != flow_) return;
    // A device clock set before the day consent became due still asks: the player's answer does not depend
    // on the clock.
    QZLog::Direct(IsShowTime() ? "Google Mobile Ads gathering consent."
                               : "Not Time Show Ads gathering consent.");
    GatherConsent();
}

void ConsentMgr::GatherConsent() {
    eng::ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    if (SDKBundle::IsEnableDevMode()) {
        request.debugGeography = "EEA";
        request.testDeviceHashedIds = {kTestDeviceHex, kTestDeviceUuid};
    }
    const int flow = flow_;
    eng::Consent().RequestInfoUpdate(request, [this, flow](const std::optional<std::string>& error) {
        if (flow == flow_) OnInfoUpdated(error);
    });
}

void ConsentMgr::OnInfoUpdated(const std::optional<std::string>& error) {
    // Set for a failed or late update too: it says that the service answered, not that it
    // succeeded.
    IsConsentUpdateCompleted = true;
    if (isFlowAbandoned) {
        QZLog::DirectW("[UMP_ATT] late_consent_update ignored=true");
        return;
    }
    if (error) {
        QZLog::Direct("[UMP_ATT] consent_update_failed message=" + *error);
        Complete(error);
        return;
    }
    QZLog::Direct("[UMP_ATT] consent_update_succeeded status=" + ConsentStatusText());
    if (ConsentSettled(eng::Consent().Status())) {
        Complete(std::nullopt);
        return;
    }
    // Set before the call, because a form callback that runs inside it clears the flag; set
    // afterwards, it would stay true with no form open.
    IsConsentFormPending = true;
    const int flow = flow_;
    try {
        eng::Consent().LoadAndShowFormIfRequired([this, flow](const std::optional<std::string>& formError) {
            if (flow == flow_) OnFormDismissed(formError);
        });
    } catch (const std::exception& e) {
        IsConsentFormPending = false;
        QZLog::Direct(std::string("[UMP_ATT] consent_form_exception type=std::exception, message=") +
                      e.what());
        Complete(std::string(e.what()));
    }
}

void ConsentMgr::OnFormDismissed(const std::optional<std::string>& error) {
    IsConsentFormPending = false;
    if (isFlowAbandoned) {
        QZLog::DirectW("[UMP_ATT] late_consent_form_callback ignored=true");
        return;
    }
    if (error) {
        QZLog::Direct("[UMP_ATT] consent_form_failed message=" + *error);
        Complete(error);
        return;
    }
    QZLog::Direct("[UMP_ATT] consent_form_completed status=" + ConsentStatusText());
    // The flow ends here whatever the status now is; CanRequestAds and CanPersonaliseAds read the
    // status themselves.
    Complete(std::nullopt);
}

void ConsentMgr::Complete(const std::optional<std::string>& error) {
    if (isFlowAbandoned) {
        QZLog::DirectW("[UMP_ATT] late_consent_completion ignored=true");
        return;
    }
    ATTDecision = ATTConsentDecision::Pending;
    CanEnableAdvertiserTracking = false;
    ATTDecisionReason = "legacy_independent";
    QZLog::Direct("[UMP_ATT] att_decision mode=legacy_independent, consentStatus=" + ConsentStatusText() +
                  ", delegatedToTracking=true");
    QZLog::Direct(error ? "Failed to gather consent with error: " + *error
                        : "Google Mobile Ads consent updated: " + ConsentStatusText());
    // A flow completed early in Init comes through here again after the refresh. It logs but
    // raises nothing, and failed_ keeps the first outcome, even if the refresh fails.
    if (completionInvoked) return;
    // Both fields are set before the event, so a handler that asks CanPersonaliseAds gets the
    // final answer.
    completionInvoked = true;
    failed_ = error.has_value();
    ConsentCallBackEvent.Raise();
}

// Raises no event, so the caller has to carry on by itself. CanPersonaliseAds then stays false
// until a new flow completes; after a completion this call does nothing.
void ConsentMgr::AbandonPendingConsentFlow(const std::string& reason) {
    if (completionInvoked || isFlowAbandoned) return;
    isFlowAbandoned = true;
    IsConsentFormPending = false;
    QZLog::DirectW("[UMP_ATT] consent_flow_abandoned reason=" + reason);
}

void ConsentMgr::Reset() {
    ConsentMgr& m = Instance();
    m.ConsentCallBackEvent.Clear();
    m.completionInvoked = false;
    m.isFlowAbandoned = false;
    m.ATTDecision = ATTConsentDecision::Pending;
    m.ATTDecisionReason = "not_evaluated";
    m.CanEnableAdvertiserTracking = false;
    m.IsConsentUpdateCompleted = false;
    m.IsConsentFormPending = false;
    m.failed_ = false;
    // Counted up, not set back to zero: a restarted count would reuse old numbers and let a
    // callback from before the reset into a new flow.
    ++m.flow_;
}

}  // namespace forge::kit
