#pragma once
// The main screen: the one window that stays while the player runs the current world. It shows the
// currency bar, the income per second, the sale money with the sale button that moves it into the wallet,
// the world progress bar with its reward markers and the world switch buttons, and the entry buttons of
// the features around the forge. It never holds state of its own: every element is set by a refresh that
// reads the models, run at every show, by the event handlers named after their event, and by other
// features through UIComponentSystem::GetWindow<UIMain> (nothing while the window is not loaded).
//
// Elements of features that are not open show as their feature's locked state: hidden.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/ESCurrency.h"
#include "game/ui/ESLogin7DayBtn.h"
#include "game/ui/ESTask.h"
#include "game/ui/UIMainPickupEvents.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;
class World;

FORGE_USED_ADDRESS(kSaleVfxAddress, "主界面卖出按钮金币特效");
FORGE_USED_ADDRESS(kSaleSoundAddress, "SE_吃金币");
FORGE_USED_ADDRESS(kNextWorldGlowSprite, "T_世界更换按钮发光");
FORGE_USED_ADDRESS(kNextWorldSprite, "T_世界更换按钮");
FORGE_USED_L10N_KEY(kIncomePerSecondKey, "每秒金币产出");

// Sorting order of the main screen among the interface's canvases: below the windows (order 0) and below
// the upgrade panel of a forging table (order -10, a world-space canvas sorted among the overlays).
inline constexpr int kMainScreenSortingOrder = -20;
// The main screen's currency bar sorts above that panel, still below the windows: a panel opened near the top
// of the screen leaves the balance in sight.
inline constexpr int kCurrencyBarSortingOrder = -5;

#define FORGE_MAIN_BUTTON_(Name, Path)                          \
    FORGE_VIEW_ELEMENT(eng::Button, Name##Button, Path)         \
    FORGE_VIEW_ELEMENT(eng::Image, Name##Image, Path)

class UIMainViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIMainViewComponent, Entity)

    FORGE_MAIN_BUTTON_(E_SettingButton, "Panel/E_SettingButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TotalIncomePerSecondTextText, "Panel/E_TotalIncomePerSecondText")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "Panel/ES_Currency")
    FORGE_VIEW_ELEMENT(eng::Image, E_BottomGroupImage, "Panel/E_BottomGroup")
    FORGE_MAIN_BUTTON_(E_SaleButton, "Panel/E_BottomGroup/E_SaleButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_SaleMoneyTextText, "Panel/E_BottomGroup/E_SaleButton/Top/E_SaleMoneyText")
    FORGE_MAIN_BUTTON_(E_ResearchButton, "Panel/E_BottomGroup/E_ResearchButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_ResearchRedDotImageImage, "Panel/E_BottomGroup/E_ResearchButton/E_ResearchRedDotImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_ResearchRedDotTextText,
                       "Panel/E_BottomGroup/E_ResearchButton/E_ResearchRedDotImage/E_ResearchRedDotText")
    FORGE_MAIN_BUTTON_(E_BattlefieldButton, "Panel/E_BottomGroup/E_BattlefieldButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_BattlefieldRedDotImage, "Panel/E_BottomGroup/E_BattlefieldButton/E_BattlefieldRedDot")
    FORGE_VIEW_ELEMENT(eng::Node, ES_GuideFingerBattleFieldRoot,
                       "Panel/E_BottomGroup/E_BattlefieldButton/ES_GuideFingerBattleField")
    FORGE_MAIN_BUTTON_(E_StoreButton, "Panel/E_BottomGroup/E_StoreButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_WorldProgressBgImageImage, "Panel/E_BottomGroup/E_WorldProgressBgImage")
    FORGE_VIEW_ELEMENT(eng::Image, E_WorldProgressImage, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_WorldProgress")
    FORGE_VIEW_ELEMENT(eng::Image, E_Reward1ImageImage, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward1Image")
    FORGE_VIEW_ELEMENT(eng::Image, E_Reward2ImageImage, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward2Image")
    FORGE_VIEW_ELEMENT(eng::Image, E_Reward3ImageImage, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward3Image")
    FORGE_VIEW_ELEMENT(eng::Text, E_Reward1TextText, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward1Image/E_Reward1Text")
    FORGE_VIEW_ELEMENT(eng::Text, E_Reward2TextText, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward2Image/E_Reward2Text")
    FORGE_VIEW_ELEMENT(eng::Text, E_Reward3TextText, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_Reward3Image/E_Reward3Text")
    FORGE_MAIN_BUTTON_(E_PreWorldButton, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_PreWorldButton")
    FORGE_MAIN_BUTTON_(E_NextWorldButton, "Panel/E_BottomGroup/E_WorldProgressBgImage/E_NextWorldButton")
    FORGE_MAIN_BUTTON_(E_NewProductionLineUnlockButton, "Panel/E_NewProductionLineUnlockButton")
    FORGE_MAIN_BUTTON_(E_LuckyTurntableButton, "Panel/RightGroup/E_LuckyTurntableButton")
    FORGE_VIEW_ELEMENT(eng::Node, ES_Login7DayBtnRoot, "Panel/RightGroup/ES_Login7DayBtn")
    FORGE_VIEW_WIDGET(ESLogin7DayBtn, ESLogin7DayBtnViewComponent, ESLogin7DayBtn, "Panel/RightGroup/ES_Login7DayBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_TransportSpeedUpCountDownImage, "Panel/RightGroup/E_TransportSpeedUpCountDown")
    FORGE_VIEW_ELEMENT(eng::Text, E_TransportSpeedUpCountDownTextText,
                       "Panel/RightGroup/E_TransportSpeedUpCountDown/E_TransportSpeedUpCountDownText")
    FORGE_VIEW_ELEMENT(eng::Image, E_DoubleIncomeCountDownImage, "Panel/RightGroup/E_DoubleIncomeCountDown")
    FORGE_VIEW_ELEMENT(eng::Text, E_DoubleIncomeCountDownTextText,
                       "Panel/RightGroup/E_DoubleIncomeCountDown/E_DoubleIncomeCountDownText")
    FORGE_VIEW_ELEMENT(eng::Image, E_CrazyForgingCountDownImage, "Panel/RightGroup/E_CrazyForgingCountDown")
    FORGE_VIEW_ELEMENT(eng::Text, E_CrazyForgingCountDownTextText,
                       "Panel/RightGroup/E_CrazyForgingCountDown/E_CrazyForgingCountDownText")
    FORGE_VIEW_ELEMENT(eng::Image, E_ReduceCountCountDownImage, "Panel/RightGroup/E_ReduceCountCountDown")
    FORGE_VIEW_ELEMENT(eng::Text, E_ReduceCountCountDownTextText,
                       "Panel/RightGroup/E_ReduceCountCountDown/E_ReduceCountCountDownText")
    FORGE_MAIN_BUTTON_(E_TransportSpeedUpButton, "Panel/RightGroup/E_TransportSpeedUpButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_TransportSpeedUpAdImageImage,
                       "Panel/RightGroup/E_TransportSpeedUpButton/E_TransportSpeedUpAdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_TransportSpeedUpTimesText, "Panel/RightGroup/E_TransportSpeedUpButton/E_TransportSpeedUpTimes")
    FORGE_MAIN_BUTTON_(E_DoubleIncomeButton, "Panel/RightGroup/E_DoubleIncomeButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_DoubleIncomeAdImageImage, "Panel/RightGroup/E_DoubleIncomeButton/E_DoubleIncomeAdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_DoubleIncomeTimesText, "Panel/RightGroup/E_DoubleIncomeButton/E_DoubleIncomeTimes")
    FORGE_MAIN_BUTTON_(E_CrazyForgingButton, "Panel/RightGroup/E_CrazyForgingButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_CrazyForgingTimesText, "Panel/RightGroup/E_CrazyForgingButton/E_CrazyForgingTimes")
    FORGE_MAIN_BUTTON_(E_ReduceCountButton, "Panel/RightGroup/E_ReduceCountButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_ReduceCountTimesText, "Panel/RightGroup/E_ReduceCountButton/E_ReduceCountTimes")
    FORGE_VIEW_ELEMENT(eng::Image, E_ClockInEnvironmentActionImageImage, "Panel/LeftGroup/E_ClockInEnvironmentActionImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_ClockInEnvironmentActionImageTimeTextText,
                       "Panel/LeftGroup/E_ClockInEnvironmentActionImage/E_ClockInEnvironmentActionImageTimeText")
    FORGE_MAIN_BUTTON_(E_ClockButton, "Panel/LeftGroup/E_ClockButton")
    FORGE_MAIN_BUTTON_(E_CaskMoneyButton, "Panel/LeftGroup/E_CaskMoneyButton")
    FORGE_MAIN_BUTTON_(E_CaskDiamondButton, "Panel/LeftGroup/E_CaskDiamondButton")
    FORGE_MAIN_BUTTON_(E_ProfitBoostCountDownButton, "Panel/LeftGroup/E_ProfitBoostCountDownButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_ProfitBoostCountDownTextText,
                       "Panel/LeftGroup/E_ProfitBoostCountDownButton/E_ProfitBoostCountDownText")
    FORGE_MAIN_BUTTON_(E_DailyForgeBtn, "Panel/LeftGroup/E_DailyForgeBtn")
    FORGE_VIEW_ELEMENT(eng::Node, ES_StoreAdGemRoot, "Panel/LeftGroup/ES_StoreAdGem")
    FORGE_VIEW_ELEMENT(eng::Node, ES_GuideFingerRoot, "Panel/ES_GuideFinger")
    FORGE_MAIN_BUTTON_(E_NoAdButton, "Panel/E_NoAdButton")
    FORGE_MAIN_BUTTON_(E_VillageButton, "Panel/E_VillageButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_VillageRedDotImageImage, "Panel/E_VillageButton/E_VillageRedDotImage")
    FORGE_VIEW_ELEMENT(eng::Image, E_VillageBlueDotImageImage, "Panel/E_VillageButton/E_VillageBlueDotImage")
    FORGE_MAIN_BUTTON_(E_BattleFieldUnlockTipBtn, "Panel/E_BattleFieldUnlockTipBtn")
    FORGE_VIEW_ELEMENT(eng::Node, ES_TaskRoot, "Panel/ES_Task")
    FORGE_VIEW_WIDGET(ESTask, ESTaskViewComponent, ESTask, "Panel/ES_Task")

    // What each of the five boost count-downs last showed: whether its element was switched on or off
    // (only the count-down switches it, so it is switched again only when that changes), and the text it
    // printed, by the whole seconds it printed: the text is formatted again only when the shown second
    // changes.
    struct CountDownText {
        bool switched = false;
        bool shown = false;
        bool printed = false;
        int64_t wholeSeconds = 0;
        std::string text;
    };
    std::array<CountDownText, 5> countDownTexts;
};

#undef FORGE_MAIN_BUTTON_

class UIMain final : public Entity, public IAwake<>, public IUpdate {
    FORGE_ENTITY(UIMain, Entity)

    // The three reward markers of the progress bar and their texts, filled when the buttons are bound.
    std::vector<eng::Ref<eng::Image>> worldProgressRewardImageList;
    std::vector<eng::Ref<eng::Text>> worldProgressRewardTextList;
    // The next-world button carries its glow and pulse.
    bool isShowNextWorldGuide = false;
    // Counts the guide's shows and stops: each waits for its sprite, and only the latest one asked for may
    // touch the button once its sprite is there.
    uint64_t nextWorldGuideTurn = 0;
    // The latest of them is a show still waiting for its sprite.
    bool nextWorldGuideShowWaits = false;
    // The pulse of the next-world button while the guide runs.
    eng::Tween nextWorldGuidePulse;
    // The components the count-downs read in every frame, as found last time; each is used again only while
    // it is still a live component of its owner (see UIMainSystem::Update).
    struct CountDownSources {
        Ref<Entity> view, speedUp, doubleIncome, worlds, crazy, reduce, clock;
    };
    CountDownSources countDownSources;
    // The per-second income as last written into its text: a total that has not moved since (the common
    // case after an item is finished) is neither formatted nor looked up in the language table again.
    struct ShownIncome {
        uint64_t valueBits = 0;
        int32_t language = 0;
        const void* tables = nullptr;
        std::string rendered;
    };
    std::optional<ShownIncome> shownIncome;

    UIMainViewComponent* View() { return GetComponent<UIMainViewComponent>(); }
};

class UIMainSystem {
public:
    static void RegisterUIEvent(UIMain* self);
    // The full refresh of every element (the context is ignored).
    static void ShowWindow(UIMain* self, Entity* contextData);
    // The per-frame countdowns of the boosts.
    static void Update(UIMain* self);

    // --- button actions -----------------------------------------------------------------------------------
    static CoTask<> OnOpenSetting(UIMain* self);
    // Publishes OpenResearchUIEvent and waits for its handlers.
    static CoTask<> OnOpenResearch(UIMain* self);
    // Moves the current world's sale money into the wallet; SaleButtonClickedEvent in every case.
    static CoTask<> OnSale(UIMain* self);
    static CoTask<> OnCrazyForging(UIMain* self);
    static CoTask<> OnReduceCount(UIMain* self);
    static CoTask<> OnOpenLuckyTurntable(UIMain* self);
    static CoTask<> OnOpenLogin7Day(UIMain* self);
    static CoTask<> OnDailyForge(UIMain* self);
    static void OnTransportSpeedUp(UIMain* self);
    static void OnDoubleIncome(UIMain* self);
    static void OnCaskMoney(UIMain* self);
    static void OnCaskDiamond(UIMain* self);
    static void OnClock(UIMain* self);
    static void LocatePickup(UIMain* self, PickupShortcut pickup);
    // Hides the button and eases the camera to the next line to unlock (its y + 5, clamped to the pan range).
    static void OnNewProductionLineUnlockLocate(UIMain* self);
    static void OnStore(UIMain* self);
    static void OnVillage(UIMain* self);
    // The world buttons: the shown world's tables, racks and customers stop, the model switches, and the new
    // current world's start and take the camera; after a switch forward that world's first line and table
    // are opened.
    static void OnPreWorld(UIMain* self);
    static void OnNextWorld(UIMain* self);
    static void OnBattleField(UIMain* self);
    static void PlaySaleVfx(UIMain* self);
    // Moves the bottom bar up by `height` (the banner's).
    static void RefreshBottomGroupHeight(UIMain* self, float height);

    // --- refreshes ----------------------------------------------------------------------------------------
    static void RefreshSaleButton(UIMain* self);
    static void RefreshSaleMoney(UIMain* self);
    static void RefreshSaleBtnGuide(UIMain* self);
    static void RefreshPerSecondTotalIncome(UIMain* self);
    static void RefreshDoubleIncome(UIMain* self);
    static void RefreshSpeedUp(UIMain* self);
    static void RefreshCrazyForging(UIMain* self);
    static void RefreshReduceCount(UIMain* self);
    static void RefreshChooseItemDouble(UIMain* self);
    static void RefreshChooseItemReduce(UIMain* self);
    static void RefreshProfitBoostCountDown(UIMain* self);
    static void RefreshCaskCurrencyTips(UIMain* self);
    static void RefreshClockTip(UIMain* self);
    static void RefreshResearchRedDot(UIMain* self);
    static void RefreshNoAd(UIMain* self);
    // The buttons whose form follows the ad state: remove-ads, and the ad boosts' buttons and counts.
    static void RefreshAdButtons(UIMain* self);
    static void RefreshStore(UIMain* self);
    static void RefreshTurntableBtn(UIMain* self);
    static void RefreshDailyLogingBtn(UIMain* self);
    static void RefreshDailyLogingRedDot(UIMain* self);
    static void RefreshDailyForgingBtn(UIMain* self);
    static void RefreshQuest(UIMain* self);
    static void RefreshVillage(UIMain* self);
    static void RefreshBattleField(UIMain* self);
    static void RefreshBattleFieldUnlockTip(UIMain* self);
    // Shown exactly when the next line to unlock can be bought and lies more than 18 units from the camera.
    static void RefreshNewProductionLineUnlock(UIMain* self);
    static void RefreshCurrentWorld(UIMain* self);
    static void RefreshSwitchWorldButton(UIMain* self);
    static void WorldProgressRewardAllActive(UIMain* self);
    static void RefreshWorldProgress(UIMain* self);
    static void FlyDiamonFromWorldProgressReward(UIMain* self, int32_t number);
    static void ShowNextWorldGuide(UIMain* self);
    static void StopNextWorldGuide(UIMain* self);

    // The main window of the entity's scene, or none while it is not loaded.
    static UIMain* Of(Entity* e);
    // The current world of the window's scene, or none.
    static World* CurrentWorld(UIMain* self);
};

}  // namespace forge

namespace forge {

// The sale button was tapped (with or without sale money); the tutorial advances on it.
struct SaleButtonClickedEvent {};

// The research button was tapped: the research window (shops/research) opens on it; the tap ends once the
// window shows.
struct OpenResearchUIEvent {};

// The lucky-wheel button and the seven-day login button were tapped: their windows (live/) open on them;
// the tap ends once the window shows.
struct OpenLuckyTurntableUIEvent {};
struct OpenLogin7DayUIEvent {};

// The village button was tapped: the village (shops/village) comes on screen on it.
struct OpenVillageEvent {};

// The store button (or the no-ads button) was tapped: the store (store/) opens on it.
struct OpenInGameStoreEvent {};
// The main screen redrew its store entries: the store (store/) redraws the free-diamond button on it.
struct UIMainStoreRefreshEvent {
    UIMain* main = nullptr;
};
// The daily forge button was tapped: the daily forge window (live/) opens on it; the tap ends once it shows.
struct OpenDailyForgeUIEvent {};

}  // namespace forge
