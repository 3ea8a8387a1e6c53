#pragma once
// The castle over a completed stage on the battle map, for a stage whose record earns idle income. It first
// offers to occupy the stage; once occupied its bar fills while the stage's idle cycle runs and, when the
// cycle is full, the collect button shows the money and diamonds it pays. Collecting pays through the model,
// flies coins and diamonds to the map window's currency bar and starts the bar again. Made by the stage's
// mark in the world-space canvas at the mark's place; kept in the scene's widget cache.
//
//     hidden (stage not complete) -> occupy button -> filling -> collect button -> filling ...

#include "battle/model/BattleProgress.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESProgress.h"

namespace forge {

FORGE_USED_ADDRESS(kMapCastleTemplate, "ES_MapCastle");

class ESMapCastleViewComponent final : public Entity,
                                       public ViewBinding,
                                       public IAwake<eng::Node*>,
                                       public IDestroy {
    FORGE_ENTITY(ESMapCastleViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_OccupyButtonButton, "E_OccupyButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_OccupyButtonImage, "E_OccupyButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_OccupyTextText, "E_OccupyButton/E_OccupyText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_PanelRectTransform, "EG_Panel")
    FORGE_VIEW_ELEMENT(eng::Text, E_CastleIncomeTextText, "EG_Panel/E_CastleIncomeText")
    FORGE_VIEW_WIDGET(ESProgress, ESProgressViewComponent, ES_Progress, "EG_Panel/ES_Progress")
    FORGE_VIEW_ELEMENT(eng::Button, E_CollectCastleIncomeBtnButton, "EG_Panel/E_CollectCastleIncomeBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_CollectCastleIncomeBtnImage, "EG_Panel/E_CollectCastleIncomeBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_CollectTextText, "EG_Panel/E_CollectCastleIncomeBtn/E_CollectText")
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyImageImage, "EG_Panel/E_CollectCastleIncomeBtn/E_MoneyImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText,
                       "EG_Panel/E_CollectCastleIncomeBtn/E_MoneyImage/E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImageImage, "EG_Panel/E_CollectCastleIncomeBtn/E_GemImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemTextText, "EG_Panel/E_CollectCastleIncomeBtn/E_GemImage/E_GemText")
};

class ESMapCastle final : public Entity, public IUpdate {
    FORGE_ENTITY(ESMapCastle, Entity)

    // The stage the castle belongs to.
    Ref<BattleStage> data;
    // The bar reached its end: the frame step rests until the next collection.
    bool canReceive = false;
    ESMapCastleViewComponent* View() { return GetComponent<ESMapCastleViewComponent>(); }
};

class ESMapCastleSystem {
public:
    static void RegisterUIEvent(ESMapCastle* self);
    // Binds a BattleStage context and draws everything.
    static void ShowWindow(ESMapCastle* self, Entity* contextData);
    // Shown exactly while the stage is complete.
    static void Refresh(ESMapCastle* self);
    // The occupy button before the stage is occupied, the income panel after.
    static void RefreshOpen(ESMapCastle* self);
    // The collect button while the income waits, and its amounts.
    static void RefreshCollect(ESMapCastle* self);
    static void InitProgress(ESMapCastle* self);
    // The idle cycle's time so far and its length, in seconds.
    static float GetCurrent(ESMapCastle* self);
    static float GetMax(ESMapCastle* self);
    static void OnOpen(ESMapCastle* self);
    static void OnReceive(ESMapCastle* self);
    static CoTask<> PlayMoneyVfx(ESMapCastle* self);
    static CoTask<> PlayGemVfx(ESMapCastle* self);
    static void Update(ESMapCastle* self);
};

}  // namespace forge
