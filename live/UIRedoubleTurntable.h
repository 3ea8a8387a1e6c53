#pragma once
// The redouble wheel window: offered by the lucky wheel after it paid money or diamonds, it shows that
// amount and prize, turns a disc of multipliers (showing the one under the pointer as it turns) and pays the
// lucky wheel's last prize once more, times the multiplier it lands on. It takes one spin per showing and
// then closes, and the lucky wheel window with it. The prize it multiplies is the saved one, so it reads the
// same after a restart.

#include <cstdint>
#include <string>
#include <vector>

#include "live/UILuckyTurntable.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"

namespace forge {

class TurntableComponent;
class DocTurntableRewardProbability;

// One multiplier slot.
class ESRedoubleChooseItem final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESRedoubleChooseItem, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_MultipleImage, "E_Multiple")
    FORGE_VIEW_ELEMENT(eng::Image, E_ItemBgImage, "E_ItemBg")
};

class ESRedoubleChooseItemSystem {
public:
    static CoTask<> Load(ESRedoubleChooseItem* self, int32_t index);
};

class UIRedoubleTurntableViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIRedoubleTurntableViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgBlackImage, "E_BgBlack")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TurntableWindowRect, "EG_TurntableWindow")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TurntableRect, "EG_TurntableWindow/EG_Turntable")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ChooseItemListRect, "EG_TurntableWindow/EG_Turntable/EG_ChooseItemList")
    FORGE_VIEW_ELEMENT(eng::Image, E_HightLightImage, "EG_TurntableWindow/EG_Turntable/E_HightLight")
    FORGE_VIEW_ELEMENT(eng::Image, E_PointerImage, "EG_TurntableWindow/EG_Turntable/E_Pointer")
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardMoneyText, "EG_TurntableWindow/RedBg/E_RewardMoney")
    FORGE_VIEW_ELEMENT(eng::Image, E_SaleMoneyIconImage, "EG_TurntableWindow/RedBg/E_SaleMoneyIcon")
    FORGE_VIEW_ELEMENT(eng::Image, E_MultipleImage, "EG_TurntableWindow/RedBg/E_Multiple")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ESAdButton, "EG_TurntableWindow/ES_AdButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "EG_TurntableWindow/E_CloseButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "EG_TurntableWindow/TitleBg/E_Title")
};

class UIRedoubleTurntable final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIRedoubleTurntable, Entity)

    int32_t rewardAngle = 0;
    int32_t curFlickerCount = 0;
    bool isRunning = false;
    int32_t curAngle = 0;
    bool isLocking = false;
    TurntableStyleConfig turntableStyleConfig;
    std::vector<Ref<ESRedoubleChooseItem>> items;
    // The multiplier picture shown now, not loaded again while it stays.
    std::string shownMultiple;

    TurntableComponent* turntable();
    UIRedoubleTurntableViewComponent* View() { return GetComponent<UIRedoubleTurntableViewComponent>(); }
};

class UIRedoubleTurntableSystem {
public:
    static void RegisterUIEvent(UIRedoubleTurntable* self);
    static CoTask<> ShowWindow(UIRedoubleTurntable* self);
    static CoTask<> Load(UIRedoubleTurntable* self);
    static CoTask<> InitRedBgUI(UIRedoubleTurntable* self, double preRewardTotalCount, const DocTurntableRewardProbability* preReward);
    static void OnStartTurn(UIRedoubleTurntable* self);
    static CoTask<> StartTurn(UIRedoubleTurntable* self);
    static CoTask<> RefreashTurntableUI(UIRedoubleTurntable* self);
    static CoTask<> Flicker(UIRedoubleTurntable* self);
    static void RefreshTurnBtn(UIRedoubleTurntable* self, int32_t dailyTimes);
    // Names what the offer's spin takes: "SPIN", with the ad mark while the spin asks for an ad.
    static void LabelSpin(UIRedoubleTurntable* self);
    static void HideWindow(UIRedoubleTurntable* self);
    static CoTask<> PlayCloseAnim(UIRedoubleTurntable* self);
    // The slot under the pointer at disc angle `z` (0..360) with `slots` slots of `rewardAngle` degrees.
    static int32_t SlotUnderPointer(float z, int32_t rewardAngle, int32_t slots);
};

}  // namespace forge
