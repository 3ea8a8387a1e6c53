#pragma once
// Offline earnings: what the forge earned while the player was away, offered in UIOfflineIncome at start-up
// (right after the main screen) and whenever the game comes back from a pause or regains focus. The time
// away runs from the last save (at start-up: the last save before this run wrote anything), capped and
// counted in whole steps; each step pays one second of income times OfflineIncomeMul. A timed boost that
// was running counts only for the part of the time away it still had left.

#include <cstdint>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

// Added to the client scene at start-up, before the first offer; not saved.
class OfflineIncomeComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(OfflineIncomeComponent, Entity)

    // The offer computed and not yet claimed (money); 0 after a claim.
    double cacheRewardValue = 0;
    // The first offer of this run has been computed (it counts from the time the run started from).
    bool startOfferDone = false;
    // The frame clock's time stood still (TimeInfo::StoodStillNow) at the player's last leaving (the focus
    // lost, a pause) or at the last offer since, to tell the time away from the time the game played on; set
    // by the first offer, which counts from the save instead. `away` holds from a leaving to the comeback.
    int64_t leftStoodStillMs = 0;
    bool away = false;
};

class OfflineIncomeComponentSystem {
public:
    // Seconds away as the offer counts them: from `since` to now, capped; negative when the clock went back.
    static int64_t GetAwaySeconds(OfflineIncomeComponent* self, int64_t since);
    // The offer for `awaySeconds` (already capped) with the boosts running now, each for what it had left.
    static double GetRewardFor(OfflineIncomeComponent* self, int64_t awaySeconds);
    // A leaving (the focus lost, a pause): notes its time, unless the player is away already.
    static void Leave(OfflineIncomeComponent* self);
    // The comeback (the focus back, a resume): the next leaving is noted again.
    static void ComeBack(OfflineIncomeComponent* self);
    // The seconds since the last leaving (or the last offer since) in which no frame played. A window that
    // went on playing without the focus (a desktop's) has earned that time already; a minimised one, or a
    // machine asleep, has not. Read only after the first offer.
    static int64_t StoodStillSeconds(OfflineIncomeComponent* self);
    // Computes the offer into cacheRewardValue (nothing without a wallet).
    static void CalRewardValue(OfflineIncomeComponent* self);
    // The cached offer, computed first when there is none.
    static double GetRewardValue(OfflineIncomeComponent* self);
    // The cached offer times OfflineIncomeAdMul.
    static double GetAdRewardValue(OfflineIncomeComponent* self);
    static void ClaimReward(OfflineIncomeComponent* self);
    static void ClaimAdReward(OfflineIncomeComponent* self);
};

class UIOfflineIncomeViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIOfflineIncomeViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_RewardImage, "Panel/Bg/E_Reward")
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardValueText, "Panel/Bg/E_Reward/E_RewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Image, E_MulBgImage, "Panel/Bg/E_Ad/E_MulBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_MulValueText, "Panel/Bg/E_Ad/E_MulBg/E_MulValue")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdRewardValueText, "Panel/Bg/E_Ad/E_AdRewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_RemoveAdButton, "Panel/Bg/E_RemoveAd")
    FORGE_VIEW_ELEMENT(eng::Text, E_RemoveAdRewardValueText, "Panel/Bg/E_RemoveAd/E_RemoveAdRewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "Panel/Bg/E_CloseButton")
};

class UIOfflineIncome final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIOfflineIncome, Entity)
    // This showing has paid: later taps and a late ad success pay nothing.
    bool claimed = false;
    int32_t showing = 0;
    UIOfflineIncomeViewComponent* View() { return GetComponent<UIOfflineIncomeViewComponent>(); }
};

class UIOfflineIncomeSystem {
public:
    static void RegisterUIEvent(UIOfflineIncome* self);
    static void ShowWindow(UIOfflineIncome* self, Entity* context);
    // The buttons and amounts as the ad state is now (an open showing only).
    static void RefreshOffer(UIOfflineIncome* self);
    static void OnAd(UIOfflineIncome* self);
    static void OnClose(UIOfflineIncome* self);
    static void Close(UIOfflineIncome* self);
};

class UIOfflineIncomeHelper {
public:
    // Opens the offline-earnings window when the scene's offer is above 0; completes once it is shown, or at
    // once when there is nothing to offer.
    static CoTask<> ShowOfflineIncome(Scene* scene);
};

}  // namespace forge
