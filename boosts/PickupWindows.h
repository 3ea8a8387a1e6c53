#pragma once
// The windows a tap on a pickup opens.
//
// UICaskMoney shows the tapped cask's reward: the first cask of a kind in a world is free at its base value;
// later casks offer the bigger reward for a rewarded ad (at once, without the ad, when ads were bought off)
// and a decline, revealed after 2.5 s, that still pays the base value. Every way out pays once, lets coins
// or diamonds fly to the main screen's counter, counts for the golden-slime quests and takes the cask out
// of the world; a showing pays at most once, however often its buttons or a late ad answer come.
//
// UIClockInEnvironment offers the clock boost: free the first time in a world, later for an ad. Once a
// boost has run out the same window offers its extension for an ad (OpenContinuance). Its decline, revealed
// after 2.5 s (never on a free claim), gives the boost up and starts the next clock cycle.

#include <cstdint>
#include <optional>

#include "boosts/PickupViews.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_ADDRESS(kCaskMoneyPicture, "T_广告_ICOM_史莱姆");
FORGE_USED_ADDRESS(kCaskDiamondPicture, "T_钻石史莱姆");
FORGE_USED_ADDRESS(kClockClaimPicture, "T_场景内时钟");
FORGE_USED_ADDRESS(kClockContinuancePicture, "T_场景内时钟续时");
FORGE_USED_L10N_KEY(kClockClaimTitleKey, "金色沙漏界面/标题");
FORGE_USED_L10N_KEY(kClockClaimDescKey, "金色沙漏界面/描述");
FORGE_USED_L10N_KEY(kClockContinuanceTitleKey, "传说沙漏界面/标题");
FORGE_USED_L10N_KEY(kClockContinuanceDescKey, "传说沙漏界面/描述");

// Published on the client scene once per claim in the cask window (the decline too): the quests that look
// for the golden slime count it.
struct GoldenSlimeFoundEvent {};

class UICaskMoneyViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UICaskMoneyViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardValueText, "Panel/Bg/Image2/E_RewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Text, E_MulValueText, "Panel/Bg/E_Ad/MulBg/E_MulValue")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/Layout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdRewardValueText, "Panel/Bg/E_Ad/Layout/E_AdRewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_RemoveAdButton, "Panel/Bg/E_RemoveAd")
    FORGE_VIEW_ELEMENT(eng::Text, E_RemoveAdRewardValueText, "Panel/Bg/E_RemoveAd/E_RemoveAdRewardValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_FirstTimeButton, "Panel/Bg/E_FirstTime")
    FORGE_VIEW_ELEMENT(eng::Text, E_FirstTimeTextText, "Panel/Bg/E_FirstTime/E_FirstTimeText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
};

class UICaskMoney final : public Entity, public IAwake<> {
    FORGE_ENTITY(UICaskMoney, Entity)
    // The view of the tapped cask (the context of the last showing); its cask may be gone since.
    Ref<CaskCurrencyInEnvironmentViewComponent> caskCurrencyInEnvironmentViewComponent;
    // This showing has paid or closed: later taps and a late ad answer do nothing.
    bool claimed = true;
    // Counts the showings, so that an ad's success pays only the showing that asked for it.
    int32_t showing = 0;
    // The bigger reward as this showing wrote it on its button, which is what the button pays: the world's
    // income moves on while the window is open (rare items come and go), so that reading it again later
    // would pay more or less than the player was shown. Unset until the offer is shown.
    std::optional<double> offeredBigger;

    // The cask of the held view while both are alive, else null.
    forge::CaskCurrencyInEnvironment* Cask();
    UICaskMoneyViewComponent* View() { return GetComponent<UICaskMoneyViewComponent>(); }
};

class UIClockInEnvironmentViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIClockInEnvironmentViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageBgImage, "Panel/Bg/E_BigImageBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescContinuanceText, "Panel/Bg/E_DescContinuance")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButton, "Panel/Bg/E_Ad")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "Panel/Bg/E_Ad/Layout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "Panel/Bg/E_Ad/Layout/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_NoThanksButton, "Panel/Bg/E_NoThanks")
    FORGE_VIEW_ELEMENT(eng::Text, E_NoThanksText, "Panel/Bg/E_NoThanks/Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_FirstTimeButton, "Panel/Bg/E_FirstTime")
    FORGE_VIEW_ELEMENT(eng::Text, E_FirstTimeTextText, "Panel/Bg/E_FirstTime/E_FirstTimeText")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "Panel/Bg/Image/E_TimeText")
};

class UIClockInEnvironment final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIClockInEnvironment, Entity)
    // The world's clock component (the context of the last showing that carried one).
    Ref<ClockInEnvironmentComponent> clockInEnvironmentComponent;
    bool claimed = true;
    int32_t showing = 0;
    UIClockInEnvironmentViewComponent* View() { return GetComponent<UIClockInEnvironmentViewComponent>(); }
};

class UICaskMoneySystem {
public:
    static void RegisterUIEvent(UICaskMoney* self);
    static void ShowWindow(UICaskMoney* self, Entity* context);
    static CoTask<> Show(Ref<UICaskMoney> self);
    // The buttons: the free first cask, the ad, the ad-free bigger reward, the decline.
    static void OnFirsetGet(UICaskMoney* self);
    static void OnGetAdReward(UICaskMoney* self);
    static void OnGetRemoveAdReward(UICaskMoney* self);
    static void OnNoThanks(UICaskMoney* self);
    // Pays the base reward (flight and quest count included); false when the showing has nothing to pay.
    static bool OnGetReward(UICaskMoney* self);
    // Hides the window and takes the held cask out of the world (once per showing).
    static void OnClose(UICaskMoney* self);
    // The offer on screen as the ad state is now (ads bought off or back on while it is open).
    static void FollowAds(UICaskMoney* self);
};

class UIClockInEnvironmentSystem {
public:
    static void RegisterUIEvent(UIClockInEnvironment* self);
    static void ShowWindow(UIClockInEnvironment* self, Entity* context);
    static CoTask<> Show(Ref<UIClockInEnvironment> self);
    static void FirstClaimReward(UIClockInEnvironment* self);
    static void OnGetAdReward(UIClockInEnvironment* self);
    static void OnNoThanks(UIClockInEnvironment* self);
    static void OnClose(UIClockInEnvironment* self);
    // The ad mark and the decline as the ad state is now (ads bought off or back on while it is open).
    static void FollowAds(UIClockInEnvironment* self);
};

class PickupWindows {
public:
    // The cask window for the tapped cask's view (not awaited).
    static void OpenCask(CaskCurrencyInEnvironmentViewComponent* view);
    // The clock window for the world's clock component (not awaited).
    static void OpenClock(ClockInEnvironmentComponent* clocks);
    // The extension offer of the clocks' world: opens the clock window when the boost has run out once, no
    // time is left, the world is the current one, and the main screen shows with no window over the world.
    static void OpenContinuance(ClockInEnvironmentComponentViewComponent* self);
};

}  // namespace forge
