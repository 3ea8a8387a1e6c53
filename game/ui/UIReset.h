#pragma once
// The medal reset window of a forging table at its maximum level: it previews the medal the reset leads
// to and offers the way to pay for it: free the first time, then a rewarded ad while ads are on, or
// diamonds once ads are removed (a grey diamond button opens the store when they do not suffice). It
// holds its table while open; closing by any path forgets it and gives the camera's panning back.

#include "game/model/ForgingTableComponent.h"
#include "game/ui/ESCurrency.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_L10N_KEY(kResetLevelKey, "锻造台重置界面/等级");
FORGE_USED_L10N_KEY(kResetDescKey, "锻造台重置界面/描述");

class UIResetViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIResetViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_PanelButton, "E_Panel")
    FORGE_VIEW_ELEMENT(eng::Image, E_PanelImage, "E_Panel")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleTextText, "E_Panel/Bg/E_TitleText")
    FORGE_VIEW_ELEMENT(eng::Image, E_CenterImageImage, "E_Panel/Bg/Image/E_CenterImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_ResetTextText, "E_Panel/Bg/Image/E_ResetText")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescTextText, "E_Panel/Bg/Image/E_DescText")
    FORGE_VIEW_ELEMENT(eng::Button, E_FirstGetButtonButton, "E_Panel/Bg/E_FirstGetButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "E_Panel/Bg/E_FirstGetButton/E_Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButtonButton, "E_Panel/Bg/E_AdButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdTextText, "E_Panel/Bg/E_AdButton/E_AdText")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemButtonButton, "E_Panel/Bg/E_GemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "E_Panel/Bg/E_GemButton/E_GemValue")
    FORGE_VIEW_ELEMENT(eng::Button, E_GemGrayButtonButton, "E_Panel/Bg/E_GemGrayButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemGrayValueText, "E_Panel/Bg/E_GemGrayButton/E_GemGrayValue")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "E_Panel/ES_Currency")
};

class UIReset final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIReset, Entity)

    // The table the window was opened for; none while closed.
    Ref<ForgingTable> forgingTable;

    UIResetViewComponent* View() { return GetComponent<UIResetViewComponent>(); }
};

class UIResetSystem {
public:
    static void RegisterUIEvent(UIReset* self);
    // Fills the window for the table of `contextData`; the panel shows once it is filled.
    static CoTask<> ShowWindow(Ref<UIReset> self, Ref<Entity> contextData);
    // Releases the preview sprites of every medal.
    static void BeforeUnload(UIReset* self);
    // Shows the one button that pays for the held table's reset (nothing without a table).
    static void RefreshButton(UIReset* self);
    static void OnFirstGet(UIReset* self);
    static void OnAd(UIReset* self);
    static void OnGem(UIReset* self);
    static void OnGemGray(UIReset* self);
    static void OnClose(UIReset* self);
};

}  // namespace forge
