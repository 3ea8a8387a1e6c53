#pragma once
// The login chain's rules that reach the wallet and the gate: the claim, the chain's own reward rule and the
// start-up check. The chain's state and its moves are live/model/LoginComponent.h.

#include <vector>

#include "config/records/SharedRecords.h"
#include "live/model/LoginComponent.h"

namespace forge {

class Scene;

class DailyLoginRewardHelper {
public:
    // Money pays Count x 10^Param, diamonds Count (Param is not applied), a prop Count props of id Param.
    // Any other type throws ArgumentOutOfRangeException.
    static void GetReward(Scene* scene, const DocReward& data);
    // Every reward is checked before any is paid: a list with a type the chain cannot pay throws and pays
    // nothing. With `sendEvent`, RewardsEvent follows.
    static void GetRewards(Scene* scene, const std::vector<DocReward>& dataList, bool sendEvent);
};

class DailyLoginHelper {
public:
    // Claims the day: pays its rewards, marks it claimed, arms its end, DailyLoginClaimRewardEvent. Nothing
    // for a claimed day. A reward that cannot be paid throws before anything is paid or marked, so a retry
    // never pays twice.
    static void ClaimReward(DailyLogin* day);
    // The start-up check, only while the chain's gate is open.
    static void CheckChildExpired(DailyLoginComponent* self);
    // The chain's gate is open.
    static bool IsUnlock(DailyLoginComponent* self);
};

}  // namespace forge
