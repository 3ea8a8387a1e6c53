/*
 * Draws a stage's castle and moves it between the occupy button, the filling bar and the collect
 * button. The idle component on the bound stage owns the times, the rewards and the occupied
 * state; the castle itself keeps just the stage and a flag that its bar is full. ShowWindow binds
 * the stage and draws all parts, then Update feeds the bar every frame until it is full. OnReceive
 * clears the flag, which sets Update going again for the next cycle.
 */
#include "battle/views/ESMapCastle.h"

#include <cmath>
#include <string>

#include "battle/model/BattleStageIdle.h"
#include "battle/views/BattleMapViews.h"
#include "game/model/NumberUnitConversion.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"

namespace forge {

FORGE_WIDGET_VIEW(ESMapCastleViewComponent);
FORGE_TEMPLATE_VIEW(ESMapCastleViewComponent, "ES_MapCastle");

FORGE_UPDATE_SYSTEM(ESMapCastleUpdateSystem, ESMapCastle) {
    ESMapCastleSystem::Update(self);
}

namespace {

using Ext = ViewBehaviourExtension;
using Idle = BattleChapterIdleComponentSystem;

// Null when no stage is bound, the stage is disposed or it has no idle component. The callers then
// do nothing, or report 0 for the times. A non-null result also proves that self->data is live,
// which OnOpen relies on.
BattleIdleComponent* IdleOf(ESMapCastle* self) {
    return self->data && !self->data->IsDisposed() ? self->data->GetComponent<BattleIdleComponent>()
                                                   : nullptr;
}

ESProgress* BarOf(ESMapCastle* self) {
    ESMapCastleViewComponent* view = self->View();
    return view ? view->ES_Progress() : nullptr;
}

// The currency bar of the map window, the flights' target.
ESCurrencyViewComponent* MapCurrency(ESMapCastle* self) {
    UIMap* map = UIMapSystem::Of(SceneHelper::DomainScene(self));
    UIMapViewComponent* view = map ? map->View() : nullptr;
    ESCurrency* bar = view ? view->ESCurrency() : nullptr;
    return bar ? bar->View() : nullptr;
}

eng::Node* NodeOf(eng::Behaviour* b) {
    return b ? &b->GetNode() : nullptr;
}

}  // namespace

void ESMapCastleSystem::RegisterUIEvent(ESMapCastle* self) {
    ESMapCastleViewComponent* view = self->View();
    if (!view) return;
    if (eng::Button* occupy = view->E_OccupyButtonButton())
        occupy->onClick.AddListener(WhileAlive(self, OnOpen));
    if (eng::Button* collect = view->E_CollectCastleIncomeBtnButton())
        collect->onClick.AddListener(WhileAlive(self, OnReceive));
}

void ESMapCastleSystem::ShowWindow(ESMapCastle* self, Entity* contextData) {
    // A context that is not a BattleStage keeps the stage bound earlier; with none bound, nothing
    // is drawn.
    if (auto* stage = dynamic_cast<BattleStage*>(contextData)) self->data = stage;
    if (!self->data) return;
    Refresh(self);
    RefreshOpen(self);
    InitProgress(self);
    RefreshCollect(self);
    if (ESMapCastleViewComponent* view = self->View()) {
        if (eng::Text* text = view->E_CollectTextText()) TextFieldHelper::SetTextL10N(text, "Collect");
        if (eng::Text* text = view->E_CastleIncomeTextText())
            TextFieldHelper::SetTextL10N(text, "CastleIncome");
        if (eng::Text* text = view->E_OccupyTextText()) TextFieldHelper::SetTextL10N(text, "Occupation");
    }
}

void ESMapCastleSystem::Refresh(ESMapCastle* self) {
    ESMapCastleViewComponent* view = self->View();
    if (!view || !self->data) return;
    Ext::SetActiveEx(view->uiTransform.Get(), self->data->isComplete);
}

void ESMapCastleSystem::RefreshOpen(ESMapCastle* self) {
    ESMapCastleViewComponent* view = self->View();
    BattleIdleComponent* idle = IdleOf(self);
    if (!view || !idle) return;
    Ext::SetActive(view->E_OccupyButtonButton(), !idle->isActivate);
    Ext::SetActiveEx(view->EG_PanelRectTransform(), idle->isActivate);
}

void ESMapCastleSystem::RefreshCollect(ESMapCastle* self) {
    ESMapCastleViewComponent* view = self->View();
    BattleIdleComponent* idle = IdleOf(self);
    if (!view || !idle) return;
    // The button follows the model's canReceive, not the castle's field of the same name, which
    // just tells Update to rest.
    Ext::SetActive(view->E_CollectCastleIncomeBtnButton(), idle->canReceive);
    if (eng::Text* money = view->E_MoneyTextText())
        money->SetText(NumberUnitConversion::ToUnit(Idle::GetMoneyRewardValue(idle), 1000));
    if (eng::Text* gem = view->E_GemTextText()) gem->SetText(std::to_string(Idle::GetGemRewardValue(idle)));
}

float ESMapCastleSystem::GetCurrent(ESMapCastle* self) {
    BattleIdleComponent* idle = IdleOf(self);
    // The times are kept in milliseconds. The cast comes before the division so the fraction
    // survives: 2500 gives 2.5, not 2.
    return idle ? static_cast<float>(idle->restTime) / 1000.0f : 0.0f;
}

float ESMapCastleSystem::GetMax(ESMapCastle* self) {
    BattleIdleComponent* idle = IdleOf(self);
    return idle ? static_cast<float>(idle->duration) / 1000.0f : 0.0f;
}

void ESMapCastleSystem::InitProgress(ESMapCastle* self) {
    ESProgress* bar = BarOf(self);
    if (!bar) return;
    bar->speed = 1.0f;
    ESProgressSystem::Init(bar, GetCurrent(self), GetMax(self), 0, nullptr);
}

void ESMapCastleSystem::OnOpen(ESMapCastle* self) {
    BattleIdleComponent* idle = IdleOf(self);
    // The stage must still be complete at the click, and occupying changes nothing on screen but
    // the swap of button and panel.
    if (!idle || !self->data->isComplete) return;
    Idle::Activate(idle);
    RefreshOpen(self);
}

void ESMapCastleSystem::Update(ESMapCastle* self) {
    BattleIdleComponent* idle = IdleOf(self);
    // Rests before the stage is occupied and once the bar is full, so the refresh below runs once
    // per cycle and not on every frame.
    if (!idle || !idle->isActivate || self->canReceive) return;
    ESProgress* bar = BarOf(self);
    if (!bar) return;
    ESProgressSystem::SetTarget(bar, GetCurrent(self), GetMax(self));
    // Tests the bar's own value, not the model's time, so the collect button is refreshed when the
    // bar itself gets there. The margin absorbs float rounding: at a max of 60, a current of
    // 59.995 counts as full, while 59.98 still waits.
    if (static_cast<double>(bar->max - bar->current) <= 0.01) {
        self->canReceive = true;
        RefreshCollect(self);
    }
}

void ESMapCastleSystem::OnReceive(ESMapCastle* self) {
    BattleIdleComponent* idle = IdleOf(self);
    // When the model refuses the reward, nothing changes: no flights start, and the flag and the
    // bar stay as they are.
    if (!idle || !Idle::ReceiveReward(idle)) return;
    self->canReceive = false;
    // Both flights run side by side and are not waited for. They are started before RefreshCollect
    // redraws the collect button, because their start icons are children of that button.
    PlayMoneyVfx(self).StartDetached();
    PlayGemVfx(self).StartDetached();
    InitProgress(self);
    RefreshCollect(self);
}

// Everything needed from the castle is read before the wait and self is not used after it, so this
// coroutine does not depend on the castle outliving the flight. A missing view or currency bar is
// passed on as a null node.
CoTask<> ESMapCastleSystem::PlayMoneyVfx(ESMapCastle* self) {
    Ref<Scene> scene = SceneHelper::DomainScene(self);
    ESMapCastleViewComponent* view = self->View();
    ESCurrencyViewComponent* bar = MapCurrency(self);
    eng::Node* start = NodeOf(view ? view->E_MoneyImageImage() : nullptr);
    CoTask<> flown = VfxHelper::DoFlyMoney(scene.get(), start, NodeOf(bar ? bar->E_MoneyIcon() : nullptr));
    co_await flown;
}

// Works like the money flight, from the gem icon to the diamond icon of the same currency bar.
CoTask<> ESMapCastleSystem::PlayGemVfx(ESMapCastle* self) {
    Ref<Scene> scene = SceneHelper::DomainScene(self);
    ESMapCastleViewComponent* view = self->View();
    ESCurrencyViewComponent* bar = MapCurrency(self);
    eng::Node* start = NodeOf(view ? view->E_GemImageImage() : nullptr);
    CoTask<> flown = VfxHelper::DoFlyGem(scene.get(), start, NodeOf(bar ? bar->E_DiamondIcon() : nullptr));
    co_await flown;
}

}  // namespace forge
