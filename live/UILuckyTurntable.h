#pragma once
// The lucky wheel window: the wheel's six slots on a disc, a spin button (free while free spins are left
// today, then for a rewarded ad, refused once the day's spins are used up) and a close button. A spin draws
// its slot, counts the spin and writes both to the save, turns the disc so the slot stops under the pointer,
// blinks the highlight and pays. A paid money or diamond prize offers the redouble wheel while it can still
// be spun today. When the last spin of the day is paid the window closes by itself.
//
// UITurntableHelper holds what both wheel windows share: the opening animation, the reward fly and the
// disc's turn.

#include <cstdint>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class Scene;
class TurntableComponent;

// The timing of a wheel window.
struct TurntableStyleConfig {
    float flickerIntervalTime = 0.2f;
    int32_t flickerCount = 3;
    int32_t extraTurnCount = 7;
    float rotationMinTime = 2.5f;
    float rotationMaxTime = 3.5f;
    float openingTime = 0.4f;
};

// One slot of the lucky wheel: its icon, its amount and a background by kind.
class ESLuckyChooseItem final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESLuckyChooseItem, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ItemIconImage, "E_ItemIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText, "E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Image, E_ItemBgImage, "E_ItemBg")
};

class ESLuckyChooseItemSystem {
public:
    // Fills the widget from slot `index` of the lucky wheel, the amount at the income of this moment;
    // completes once its sprites are set.
    static CoTask<> Load(ESLuckyChooseItem* self, int32_t index);
};

class UILuckyTurntableViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UILuckyTurntableViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgBlackImage, "E_BgBlack")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TurntableWindowRect, "EG_TurntableWindow")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TurntableRect, "EG_TurntableWindow/EG_Turntable")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TurntableItemListRect, "EG_TurntableWindow/EG_Turntable/EG_TurntableItemList")
    FORGE_VIEW_ELEMENT(eng::Image, E_HightLightImage, "EG_TurntableWindow/EG_Turntable/E_HightLight")
    FORGE_VIEW_ELEMENT(eng::Image, E_PointerImage, "EG_TurntableWindow/EG_Turntable/E_Pointer")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButton, "EG_TurntableWindow/ES_AdButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "EG_TurntableWindow/E_CloseButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "EG_TurntableWindow/E_Title")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "EG_TurntableWindow/E_Desc")
};

class UILuckyTurntable final : public Entity, public IAwake<> {
    FORGE_ENTITY(UILuckyTurntable, Entity)

    int32_t curFlickerCount = 0;
    int32_t curAngle = 0;
    int32_t rewardAngle = 0;
    bool isRunning = false;
    bool isLocking = false;
    TurntableStyleConfig turntableStyleConfig;
    // One widget per slot, made at the first showing and refilled at every showing.
    std::vector<Ref<ESLuckyChooseItem>> items;

    TurntableComponent* turntable();
    UILuckyTurntableViewComponent* View() { return GetComponent<UILuckyTurntableViewComponent>(); }
};

class UILuckyTurntableSystem {
public:
    static void RegisterUIEvent(UILuckyTurntable* self);
    static CoTask<> ShowWindow(UILuckyTurntable* self);
    static CoTask<> Load(UILuckyTurntable* self);
    static void OnStartTurn(UILuckyTurntable* self);
    static CoTask<> StartTurn(UILuckyTurntable* self);
    static CoTask<> Flicker(UILuckyTurntable* self);
    static void HideWindow(UILuckyTurntable* self);
    static CoTask<> PlayCloseAnim(UILuckyTurntable* self);
    static void OnPlayShakeAnim(UILuckyTurntable* self);
    static void RefreshTurnBtnStyle(UILuckyTurntable* self, int32_t dailyTimes);
    static void RefreshTurnBtnDailyTimesText(UILuckyTurntable* self, int32_t dailyTimes);
};

class UITurntableHelper {
public:
    // Shows the backdrop and scales the body from 0 to 1 over `time` seconds.
    static void PlayOpenAnim(eng::Image* bg, eng::Node* body, float time);
    // Flies the lucky wheel's last prize (money or diamonds) from `start` to the main screen's currency bar.
    static CoTask<> PlayGetRewardVfx(Scene* scene, eng::Node* start);
    // Turns `disc` from its angle to -(extraTurns x 360 + index x rewardAngle) degrees, out-circ, over
    // `seconds`; completes when the turn ends (or is cut short).
    static CoTask<> TurnDisc(eng::Node* disc, int32_t extraTurns, int32_t index, int32_t rewardAngle, float seconds);
    // A spin's duration, uniform between the style's shortest and longest.
    static float DrawDuration(const TurntableStyleConfig& style);
    // Writes the save at once: a drawn spin survives a closed game. A failed write is logged, not thrown.
    static void SaveNow(Entity* from);
};

}  // namespace forge
