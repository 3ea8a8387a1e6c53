#pragma once
// The windows of the daily forging event: the daily forge (UIDailyForge: the forge bed that strikes, the
// item's bar, a row per item of the chain and per pass level, the pass bar, the currency bar and two
// buttons), the hammer upgrade window (UIHummerUpgrade) and the automatic forge's offer (UIAutoForge). The
// main screen's daily forge button opens the first through OpenDailyForgeUIEvent.
//
// A strike plays "ClickForge", adds its progress at once, waits ForgePreSwingTime (a second strike is refused
// meanwhile), then plays "ReturnForge" and moves the bar; a new strike cancels the waits of the previous one
// and of an automatic blow still winding up.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/ESCurrency.h"
#include "live/model/DailyForgeComponent.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/tween/TweenAnimation.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/widgets/ESProgress.h"

namespace forge {

// The pointer shown on a first visit and on the first reward, the star a claim flies to the pass bar and the
// item a completion flies to its row.
FORGE_USED_ADDRESS(kDailyForgeGuideFinger, "ES_GuideFinger");
FORGE_USED_ADDRESS(kDailyForgeFlyStar, "星星图");
FORGE_USED_ADDRESS(kDailyForgeFlyItem, "飞锻造武器");

// --- the rows ----------------------------------------------------------------------------------------------

class ESForgeRewardItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESForgeRewardItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BgButton, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Unlock, "E_Bg/EG_Unlock")
    FORGE_VIEW_ELEMENT(eng::Image, E_RewardIconImage, "E_Bg/EG_Unlock/E_RewardIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_NumText, "E_Bg/EG_Unlock/E_Num")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Lock, "E_Bg/EG_Lock")
    FORGE_VIEW_ELEMENT(eng::Image, E_ForgeItemImage, "E_Bg/EG_Lock/E_ForgeItem")
    FORGE_VIEW_ELEMENT(eng::Node, EG_AlreadyGained, "E_Bg/EG_AlreadyGained")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Star, "E_Bg/EG_Star")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Guide, "E_Bg/EG_Guide")
};

// An item's row: the item until it is forged, then its reward, claimed by a tap.
class ESForgeRewardItem final : public Entity, public IDestroy {
    FORGE_ENTITY(ESForgeRewardItem, Entity)

    Ref<DailyForgingItem> data;
    // The item flying to the row while its completion effect plays.
    eng::Ref<eng::Node> itemTemplate;
    // Cancels the completion effect's waits.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // The star group's animation, played when the flown item lands.
    eng::Ref<eng::TweenAnimation> animation;
    // The pointer on the first item's reward while it waits to be claimed, once loaded.
    Ref<ESGuideFinger> esGuideFinger;
    eng::Ref<eng::Node> guideObj;

    ESForgeRewardItemViewComponent* View() { return GetComponent<ESForgeRewardItemViewComponent>(); }
};

class ESBPRewardItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESBPRewardItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BgButton, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_RewardIconImage, "E_Bg/EG_Unlock/E_RewardIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_NumText, "E_Bg/EG_Unlock/E_Num")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Lock, "E_Bg/EG_Lock")
    FORGE_VIEW_ELEMENT(eng::Node, EG_AlreadyGained, "E_Bg/EG_AlreadyGained")
    FORGE_VIEW_ELEMENT(eng::Node, EG_BPLock, "E_Bg/EG_BPLock")
};

// A pass level's reward row: locked until the pass is bought (a tap then asks for the pass).
class ESBPRewardItem final : public Entity {
    FORGE_ENTITY(ESBPRewardItem, Entity)

    Ref<DailyForgingBattlePass> data;
    Ref<DailyForgeBattlePassTradeComponent> dailyForgeBattlePassTradeComponent;

    ESBPRewardItemViewComponent* View() { return GetComponent<ESBPRewardItemViewComponent>(); }
};

class ESBPLevelViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESBPLevelViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_LevelText, "E_Bg/E_Level")
};

class ESBPLevel final : public Entity {
    FORGE_ENTITY(ESBPLevel, Entity)

    Ref<DailyForgingBattlePass> data;

    ESBPLevelViewComponent* View() { return GetComponent<ESBPLevelViewComponent>(); }
};

// --- the two buttons ---------------------------------------------------------------------------------------

class ESAutoForgeBtnViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESAutoForgeBtnViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_ButtonButton, "E_Button")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TimeInfo, "EG_TimeInfo")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeInfoTextText, "EG_TimeInfo/E_TimeInfoText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Perchase, "EG_Perchase")
};

// The automatic forge's button: shown once the offer opened, with the run's countdown; opens the offer.
class ESAutoForgeBtn final : public Entity, public IUpdate {
    FORGE_ENTITY(ESAutoForgeBtn, Entity)

    Ref<DailyForgingComponent> data;
    bool isShow = false;
    // The countdown text is rewritten every frame.
    bool isTimer = false;

    ESAutoForgeBtnViewComponent* View() { return GetComponent<ESAutoForgeBtnViewComponent>(); }
};

class ESHummerUpggradeBtnViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESHummerUpggradeBtnViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_ButtonButton, "E_Button")
    FORGE_VIEW_ELEMENT(eng::Image, E_RedDotImage, "E_Button/E_RedDot")
};

// Opens the hammer window; hidden until hammer coins were ever held, its dot shows an affordable upgrade.
class ESHummerUpggradeBtn final : public Entity {
    FORGE_ENTITY(ESHummerUpggradeBtn, Entity)

    ESHummerUpggradeBtnViewComponent* View() { return GetComponent<ESHummerUpggradeBtnViewComponent>(); }
};

// --- the daily forge window --------------------------------------------------------------------------------

#define FORGE_DAILY_FORGE_BP_ "BG/Scroll View/Viewport/Content/EG_BattlePass/Bg/"
class UIDailyForgeViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIDailyForgeViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "BG/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Animator, EG_AnimatorRootAnimator, "BG/EG_AnimatorRoot")
    FORGE_VIEW_ELEMENT(eng::Button, E_ForegeBedButton, "BG/EG_AnimatorRoot/E_ForegeBed")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ForgeItemPosition, "BG/EG_AnimatorRoot/EG_ForgeItemPosition")
    FORGE_VIEW_ELEMENT(eng::Image, E_ForgeItemBgImage, "BG/EG_AnimatorRoot/EG_ForgeItemPosition/E_ForgeItemBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_ForgeItemEffectImage, "BG/EG_AnimatorRoot/EG_ForgeItemPosition/E_ForgeItemEffect")
    FORGE_VIEW_ELEMENT(eng::Image, E_ForgeItemImage, "BG/EG_AnimatorRoot/EG_ForgeItemPosition/E_ForgeItem")
    FORGE_VIEW_ELEMENT(eng::Image, E_AutoSlimeBodyImage, "BG/EG_AnimatorRoot/E_Body/E_AutoSlimeBody")
    FORGE_VIEW_ELEMENT(eng::Image, E_AutoSlimeEyesImage, "BG/EG_AnimatorRoot/E_Eyes/E_AutoSlimeEyes")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdAutoSlimeBodyImage, "BG/EG_AnimatorRoot/E_Body/E_AdAutoSlimeBody")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdAutoSlimeEyesImage, "BG/EG_AnimatorRoot/E_Eyes/E_AdAutoSlimeEyes")
    FORGE_VIEW_ELEMENT(eng::Image, E_ShadowImage, "BG/EG_AnimatorRoot/E_Shadow")
    FORGE_VIEW_ELEMENT(eng::Node, EG_Guide, "BG/EG_AnimatorRoot/EG_Guide")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "BG/EG_AnimatorRoot/EG_Guide/ES_GuideFinger")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ForgeReward, FORGE_DAILY_FORGE_BP_ "EG_ForgeReward")
    FORGE_VIEW_ELEMENT(eng::Node, EG_BPReward, FORGE_DAILY_FORGE_BP_ "EG_BPReward")
    FORGE_VIEW_ELEMENT(eng::Node, EG_BPLevel, FORGE_DAILY_FORGE_BP_ "EG_BPLevel")
    FORGE_VIEW_WIDGET(ESProgress, ESProgressViewComponent, ES_Progress, FORGE_DAILY_FORGE_BP_ "ES_Progress")
    FORGE_VIEW_ELEMENT(eng::Image, E_StarIconImage, FORGE_DAILY_FORGE_BP_ "E_StarIcon")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "BG/ES_Currency")
    FORGE_VIEW_WIDGET(ESAutoForgeBtn, ESAutoForgeBtnViewComponent, ESAutoForgeBtn, "BG/ES_AutoForgeBtn")
    FORGE_VIEW_WIDGET(ESHummerUpggradeBtn, ESHummerUpggradeBtnViewComponent, ESHummerUpggradeBtn, "BG/ES_HummerUpggradeBtn")
};
#undef FORGE_DAILY_FORGE_BP_

class UIDailyForge final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    FORGE_ENTITY(UIDailyForge, Entity)

    std::vector<Ref<ESForgeRewardItem>> esForgeRewardItems;
    std::vector<Ref<ESBPRewardItem>> esBpRewardItems;
    std::vector<Ref<ESBPLevel>> esBpLevels;
    // The item on the forge bed.
    Ref<DailyForgingItem> data;
    bool isShow = false;
    // A strike is in its wind-up.
    bool isForge = false;
    // The item bar's shown fill and the fill it moves toward.
    float currentProgress = 0;
    float targetProgress = 0;
    float progressSpeed = 0;
    bool isUpdate = false;
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // The idle hint is due, and the seconds counted toward it.
    bool hasGuide = false;
    float waitTime = 0;
    float currentTime = 0;
    // The first-visit pointer over the bed, once loaded.
    Ref<ESGuideFinger> esGuideFinger;
    eng::Ref<eng::Node> guideObj;

    UIDailyForgeViewComponent* View() { return GetComponent<UIDailyForgeViewComponent>(); }
};

class UIDailyForgeSystem {
public:
    static UIDailyForge* Of(Entity* anyInScene);
    static void RegisterUIEvent(UIDailyForge* self);
    static void ShowWindow(UIDailyForge* self);
    static void HideWindow(UIDailyForge* self);
    // Re-reads the current item and the pass bar.
    static void Init(UIDailyForge* self);
    // Everything shown follows the model (only while the window shows).
    static void Refresh(UIDailyForge* self);
    // The pass bar's new target.
    static void SetTarget(UIDailyForge* self);
    // The completed item's row plays its completion effect.
    static void FlyItem(UIDailyForge* self, DailyForgingItem* item);
    // The forge bed's tap; refused during a wind-up or when no item is open.
    static void OnForge(UIDailyForge* self);
    // An automatic blow while the window shows; refused during a strike's wind-up.
    static void AutoForge(UIDailyForge* self);
    static void StopAutoForge(UIDailyForge* self);
    static void Update(UIDailyForge* self, float deltaSeconds);
    // The idle hint shows now.
    static bool IdleHintShown(UIDailyForge* self);
    // Shows or hides the idle hint (the layout's pointer) as IdleHintShown says.
    static void RefreshIdleHint(UIDailyForge* self);
    // Loads the first-visit pointer while the first visit lasts (once).
    static CoTask<> LoadGuideFinger(Ref<UIDailyForge> self);
};

class ESForgeRewardItemSystem {
public:
    static void Refresh(ESForgeRewardItem* self);
    // Pays a claimable item's reward (once) and refreshes the row; the reward flies to the currency bar and
    // five stars to the pass bar.
    static void OnClaim(ESForgeRewardItem* self);
    // The completion effect: the item flies from the bed to the row, which then plays its stars. The flown
    // item goes back to its pool however the effect ends.
    static CoTask<> PlayCompleteVfx(Ref<ESForgeRewardItem> self);
    // The first-reward pointer: due on the first item's row while its reward waits to be claimed.
    static bool GuideFingerDue(ESForgeRewardItem* self);
    static CoTask<> LoadGuideFinger(Ref<ESForgeRewardItem> self);
    static void RefreshGuideFinger(ESForgeRewardItem* self);
};

class ESBPRewardItemSystem {
public:
    static void Refresh(ESBPRewardItem* self);
    // Asks for the pass while it is not bought; pays a completed level once it is.
    static void OnClaim(ESBPRewardItem* self);
};

class ESHummerUpggradeBtnSystem {
public:
    static void RefreshRedDot(ESHummerUpggradeBtn* self);
};

class ESAutoForgeBtnSystem {
public:
    static void Refresh(ESAutoForgeBtn* self);
    static void Update(ESAutoForgeBtn* self);
};

// --- the hammer window -------------------------------------------------------------------------------------

class UIHummerUpgradeViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIHummerUpgradeViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "E_Bg/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_PerForingNumText, "E_Bg/E_PerForing/E_PerForingNum")
    FORGE_VIEW_ELEMENT(eng::Text, E_PerAutoForingNumText, "E_Bg/E_PerAutoForing/E_PerAutoForingNum")
    FORGE_VIEW_ELEMENT(eng::Button, E_MaxButton, "E_Bg/E_Max")
    FORGE_VIEW_ELEMENT(eng::Button, E_ForgeCoinBtnButton, "E_Bg/E_ForgeCoinBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText, "E_Bg/E_ForgeCoinBtn/Layout/E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Button, E_ForgeCoinGrayBtnButton, "E_Bg/E_ForgeCoinGrayBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyGrayTextText, "E_Bg/E_ForgeCoinGrayBtn/Layout/E_MoneyGrayText")
};

class UIHummerUpgrade final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIHummerUpgrade, Entity)

    Ref<ForgingHammerComponent> data;

    UIHummerUpgradeViewComponent* View() { return GetComponent<UIHummerUpgradeViewComponent>(); }
};

class UIHummerUpgradeSystem {
public:
    static void RegisterUIEvent(UIHummerUpgrade* self);
    static void ShowWindow(UIHummerUpgrade* self, Entity* context);
    static void Refresh(UIHummerUpgrade* self);
    static void OnUpgrade(UIHummerUpgrade* self);
};

// --- the automatic forge's offer ---------------------------------------------------------------------------

class UIAutoForgeViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIAutoForgeViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Button, E_GetButton, "Panel/Bg/E_Get")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "Panel/Bg/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
};

class UIAutoForge final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIAutoForge, Entity)

    Ref<DailyForgingComponent> data;
    // The run of this showing was granted: further taps do nothing until the next showing.
    bool hasClaimed = false;

    UIAutoForgeViewComponent* View() { return GetComponent<UIAutoForgeViewComponent>(); }
};

class UIAutoForgeSystem {
public:
    static void RegisterUIEvent(UIAutoForge* self);
    static void ShowWindow(UIAutoForge* self, Entity* context);
    // The ad button, or the free one while ads are bought off, as the ad state is now.
    static void RefreshButtons(UIAutoForge* self);
    static void OnAd(UIAutoForge* self);
    static void OnGet(UIAutoForge* self);
};

}  // namespace forge
