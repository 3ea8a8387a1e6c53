#pragma once
// The player's privacy consent, gathered through the consent-management service before the kit starts any
// service that reports about the player. The flow completes once: with the service's status, or with an
// error, or abandoned; its one notification then lets the start-up go on.
//
// What the services may do follows from how the flow ended: ads may be requested at all only with consent
// obtained or not required, and personalised only when the flow ended without error and the player
// accepted (or no consent is needed where they are). A flow that failed, or was given up, leaves both off
// for the rest of the run. The ad network itself is started by the ad manager once the flow has ended,
// never before.
//
// The manager writes to the engine's log directly, with its own "[UMP_ATT]" prefix.

#include <optional>
#include <string>

#include "platform/services/kit/PrivacyServices.h"
#include "publisher/support/KitEvent.h"
#include "publisher/support/Singleton.h"

namespace forge::kit {

enum class ATTConsentDecision : int { Pending = 0, RequestATT = 1, ExplicitlyDenied = 2 };

class ConsentMgr final : public Singleton<ConsentMgr> {
public:
    // The first day consent is gathered outside developer mode (UTC, milliseconds since 1970).
    static constexpr int64_t kShowFromUtcMs = 1705190400000;  // 2024-01-14

    KitEvent<> ConsentCallBackEvent;
    bool completionInvoked = false;
    bool isFlowAbandoned = false;
    ATTConsentDecision ATTDecision = ATTConsentDecision::Pending;
    std::string ATTDecisionReason = "not_evaluated";
    bool CanEnableAdvertiserTracking = false;
    bool IsConsentUpdateCompleted = false;
    bool IsConsentFormPending = false;

    bool ShouldRequestATT() const { return ATTDecision == ATTConsentDecision::RequestATT; }
    bool IsExplicitlyDenied() const { return ATTDecision == ATTConsentDecision::ExplicitlyDenied; }
    bool ShouldDeferATTForConsentForm() const;
    // The consent status is "obtained" or "not required".
    bool CanRequestAds() const;
    // Ads may be personalised: the flow ended without error, was not given up, and the player accepted (or
    // needs no consent).
    bool CanPersonaliseAds() const;
    // The flow ended with an error or was given up.
    bool FlowFailed() const { return failed_ || isFlowAbandoned; }

    void Init();
    // Gives the flow up, once and only before it completed: later answers are ignored.
    void AbandonPendingConsentFlow(const std::string& reason);

    // Whether the consent form is due today: always in developer mode, else from kShowFromUtcMs on.
    static bool IsShowTime();

    // Back to a fresh process (tests).
    static void Reset();

private:
    friend class Singleton<ConsentMgr>;
    ConsentMgr() = default;
    void GatherConsent();
    void OnInfoUpdated(const std::optional<std::string>& error);
    void OnFormDismissed(const std::optional<std::string>& error);
    void Complete(const std::optional<std::string>& error);

    bool failed_ = false;
    int flow_ = 0;  // the run of Init the answers belong to
};

}  // namespace forge::kit
