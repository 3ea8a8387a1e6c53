#pragma once
// The button over a stage's double-gate pillar that opens the gate: for a rewarded ad, or for free the very
// first time (with a pointing finger) and whenever ads were bought off. The pillar view makes it, places its
// object on the world-space canvas and adds the callback that refreshes the gate after an opening.
//
//     Ref<ESDoubleGateADBtn> button = pillarView->AddChild<ESDoubleGateADBtn>();
//     button->data = pillar;
//     button->AddComponent<ESDoubleGateADBtnViewComponent>(obj);
//     ESDoubleGateADBtnSystem::RegisterUIEvent(button);
//     ESDoubleGateADBtnSystem::ShowWindow(button, nullptr);     // picks the ad or the free button once
//     ESDoubleGateADBtnSystem::AddListenser(button, [..] { ... });

#include <functional>

#include "battle/model/BattleStageIdle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

FORGE_USED_ADDRESS(kDoubleGateADBtnTemplate, "ES_DoubleGateADBtn");

class ESDoubleGateADBtnViewComponent final : public Entity,
                                             public ViewBinding,
                                             public IAwake<eng::Node*>,
                                             public IDestroy {
    FORGE_ENTITY(ESDoubleGateADBtnViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_DoubleGateADBtnButton, "E_DoubleGateADBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_DoubleGateADBtnImage, "E_DoubleGateADBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_DoubleGateRepairText, "E_DoubleGateADBtn/E_DoubleGateRepair")
    FORGE_VIEW_ELEMENT(eng::Image, E_DoubleGateADIconImage, "E_DoubleGateADBtn/E_DoubleGateADIcon")
    FORGE_VIEW_ELEMENT(eng::Button, E_DoubleGateGetBtnButton, "E_DoubleGateGetBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_DoubleGateGetBtnImage, "E_DoubleGateGetBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_DoubleGateGetText, "E_DoubleGateGetBtn/E_DoubleGateGet")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "ES_GuideFinger")
};

class ESDoubleGateADBtn final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESDoubleGateADBtn, Entity)

    // The pillar the button stands on; its parent is the gate it opens.
    Ref<BattleGatePillar> data;
    // Run after each opening, in the order added; empty while none was added.
    std::function<void()> action;

    ESDoubleGateADBtnViewComponent* View() { return GetComponent<ESDoubleGateADBtnViewComponent>(); }
};

class ESDoubleGateADBtnSystem {
public:
    // The ad button's click opens by a rewarded ad, the free button's opens at once.
    static void RegisterUIEvent(ESDoubleGateADBtn* self);
    // Chooses the button shown: before the first opening the free one with the finger; after it the ad
    // button, or the free one when ads were bought off, without the finger. The context is not used.
    static void ShowWindow(ESDoubleGateADBtn* self, Entity* context);
    // A rewarded ad; a watched one opens the gate (at once when ads were bought off).
    static void OnAd(ESDoubleGateADBtn* self);
    static void OnGet(ESDoubleGateADBtn* self);
    // Opens both pillars of the gate, runs the callbacks (also when the gate was open already) and, on the
    // first opening, marks the gate's intro done and hides the finger.
    static void OnOpen(ESDoubleGateADBtn* self);
    static void AddListenser(ESDoubleGateADBtn* self, std::function<void()> callback);
    // Shows or hides the whole button.
    static void SetActive(ESDoubleGateADBtn* self, bool active);
};

}  // namespace forge
