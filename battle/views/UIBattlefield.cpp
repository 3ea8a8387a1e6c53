#include "battle/views/UIBattlefield.h"

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleFieldViews.h"
#include "battle/views/BattleStageView.h"
#include "battle/views/BattleStageViewHelper.h"
#include "battle/views/UIWeaponWareHouse.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"
#include "store/windows/UIInGameStore.h"
#include "ui/helper/UIButton.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIBattlefieldViewComponent, UIBattlefield);

FORGE_UI_WINDOW_HANDLER(UIBattlefieldEventHandler, UIBattlefield, "UI_Battlefield")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIBattlefield>()->AddComponent<UIBattlefieldViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIBattlefieldSystem::RegisterUIEvent(uiWindow->GetComponent<UIBattlefield>());
}
void OnShowWindow(UIWindow* uiWindow, Entity*) override {
    UIBattlefieldSystem::ShowWindow(uiWindow->GetComponent<UIBattlefield>());
}
void OnHideWindow(UIWindow*) override {}
void BeforeUnload(UIWindow*) override {}
};

namespace {

using Ext = ViewBehaviourExtension;

Scene* BattlefieldScene(Entity* e) {
    return e ? SceneHelper::DomainScene(e) : nullptr;
}
BattleFieldComponent* BattlefieldModel(Entity* e) {
    Scene* scene = BattlefieldScene(e);
    return scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
}
template <class C>
C* BattlefieldPart(Entity* e) {
    BattleFieldComponent* field = BattlefieldModel(e);
    return field ? field->GetComponent<C>() : nullptr;
}

void OnBattlefieldClick(eng::Button* button, UIBattlefield* self, void (*action)(UIBattlefield*)) {
    if (button) button->onClick.AddListener(WhileAlive(self, [action](UIBattlefield* w) { action(w); }));
}

// A finger missing from the layout is left out.
void SetBattlefieldFinger(ESGuideFinger* finger, bool shown) {
    if (!finger) return;
    if (shown) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

// The window, loaded or not yet: the handlers below act on a hidden window too.
UIBattlefield* BattlefieldWindow(Scene* scene) {
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIBattlefield>(ui) : nullptr;
}

}  // namespace

void UIBattlefieldSystem::RegisterUIEvent(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    // Only these handlers: the widgets' own back step is not bound.
    if (ESBackBtn* back = view->ES_Battlefield_BackToMainBtn())
        ESBackBtnSystem::AddListener(back, WhileAlive(self, &OnBackToMain));
    if (ESBackBtn* back = view->ES_Battlefield_BackToMap())
        ESBackBtnSystem::AddListener(back, WhileAlive(self, &OnBackToMap));
    if (UIButton* press = view->E_Battlefield_SetOutBtnUIButton()) {
        press->pointDownAction.push_back(WhileAlive(self, [](UIBattlefield* w) { OnSetOut(w); }));
        press->pointUpAction.push_back(WhileAlive(self, [](UIBattlefield* w) { StopSetOut(w); }));
        // The press ended otherwise: the finger slid off the button before it lifted, or the window hid
        // under it (as the next stage comes) and no release will come.
        press->pointCancelAction.push_back(WhileAlive(self, [](UIBattlefield* w) { StopSetOut(w); }));
    }
    OnBattlefieldClick(view->E_Battlefield_BagBtnButton(), self, &OnWareHouse);
    if (ESBattleGrids* bar = view->ES_BattleGrids()) ESBattleGridsSystem::RegisterUIEvent(bar);
    OnBattlefieldClick(view->E_StoreButtonButton(), self, &OnStore);
}

void UIBattlefieldSystem::ShowWindow(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (ESBattleGrids* bar = view->ES_BattleGrids())
        ESBattleGridsSystem::ShowWindow(bar, BattlefieldPart<BattleGridComponent>(self));
    RefreshGrids(self);
    RefreshStageName(self);
    RefreshStatusEffect(self);
    RefreshWareHouse(self);
    if (ESCurrency* currency = view->ES_Currency()) ESCurrencySystem::ShowWindow(currency);
    if (ESPropsGroup* props = view->ES_PropsGroup()) ESPropsGroupSystem::ShowWindow(props, nullptr);
    RefreshSetout(self);
    RefreshWaitTip(self);
    RefreshStore(self);
    RefreshSelectItemTip(self);
}

void UIBattlefieldSystem::RefreshGrids(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    ESBattleGrids* bar = view ? view->ES_BattleGrids() : nullptr;
    if (bar) ESBattleGridsHelper::RefreshInBattleField(bar);
}

void UIBattlefieldSystem::RefreshGrid(UIBattlefield* self, int32_t configId) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    ESBattleGrids* bar = view ? view->ES_BattleGrids() : nullptr;
    if (bar) ESBattleGridsHelper::RefreshInBattleField(bar, configId);
}

void UIBattlefieldSystem::RefreshWareHouse(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    auto* house = BattlefieldPart<BattleWareHouseComponent>(self);
    BattleFieldComponent* field = BattlefieldModel(self);
    if (!view || !house || !field) return;
    if (!FeatureComponentSystem::IsUnlockOf(house)) {
        Ext::SetActive(view->E_Battlefield_BagBtnButton(), false);
        return;
    }
    Ext::SetActive(view->E_Battlefield_BagBtnButton(), field->hasAddItemToGridByMove);
    // Never hidden here: the finger sits inside the button and goes with it.
    if (!house->isOpenComplete) SetBattlefieldFinger(view->ES_GuideFingerBag(), true);
}

void UIBattlefieldSystem::RefreshSetout(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleFieldComponent* field = BattlefieldModel(self);
    if (!view || !field) return;
    if (!field->isFirstSetOut) {
        Ext::SetActive(view->E_Battlefield_SetOutBtnButton(), true);
        SetBattlefieldFinger(view->ES_GuideFingerSetOut(), false);
        return;
    }
    auto* grids = field->GetComponent<BattleGridComponent>();
    const bool soldiers = grids && BattleGridComponentSystem::AnyHasCount(grids);
    Ext::SetActive(view->E_Battlefield_SetOutBtnButton(), soldiers);
    if (soldiers) {
        SetBattlefieldFinger(view->ES_GuideFingerSetOut(), true);
    } else {
        SetBattlefieldFinger(view->ES_GuideFingerSetOut(), false);
    }
}

void UIBattlefieldSystem::RefreshWaitTip(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleFieldComponent* field = BattlefieldModel(self);
    if (!view || !field) return;
    Ext::SetActiveEx(view->EG_WaitingForSlimeTipRect(),
                     field->isOpenGuideComplete && !field->hasAddItemToGridByMove);
}

void UIBattlefieldSystem::RefreshSelectItemTip(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleFieldComponent* field = BattlefieldModel(self);
    auto* house = BattlefieldPart<BattleWareHouseComponent>(self);
    if (!view || !field || !house) return;
    // It asks for the bag: not before the bag can show.
    Ext::SetActiveEx(view->EG_SelectItemGuideRect(),
                     field->isOpenGuideComplete && field->hasAddItemToGridByMove &&
                         !house->hasSelectedGuide && FeatureComponentSystem::IsUnlockOf(house));
}

void UIBattlefieldSystem::RefreshStore(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    auto* props = BattlefieldPart<BattlePropComponent>(self);
    if (view && props) Ext::SetActive(view->E_StoreButtonButton(), props->hasUsePropGuideComplete);
}

void UIBattlefieldSystem::RefreshStageName(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleStage* stage = BattleStageHelper::GetCurrent(BattlefieldScene(self));
    eng::Text* name = view ? view->E_StageNameText() : nullptr;
    if (name && stage) name->SetText(BattleStageSystem::DocData(stage).Name);
}

void UIBattlefieldSystem::RefreshStatusEffect(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(BattlefieldScene(self));
    BattleUnit* barrack = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
    auto* effects = barrack ? barrack->GetComponent<StatusEffectComponent>() : nullptr;
    if (!view || !effects) return;
    ESPropTimeInfoGroup* rows = view->ES_PropTimeInfoGroup();
    if (!rows) return;
    for (auto& [id, effect] : effects->childDict) {
        if (effect && !effect->IsDisposed()) ESPropTimeInfoGroupSystem::OnGet(rows, effect).StartDetached();
    }
}

void UIBattlefieldSystem::OnBackToMain(UIBattlefield* self) {
    Scene* scene = BattlefieldScene(self);
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIBattlefield>(ui);
    if (BattleFieldComponentView* fieldView = BattleFieldComponentViewSystem::Of(scene))
        BattleFieldComponentViewSystem::Hide(fieldView);
    ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldStageReturnMain);
}

void UIBattlefieldSystem::OnBackToMap(UIBattlefield* self) {
    Ref<Scene> scene = BattlefieldScene(self);
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIBattlefield>(ui);
    if (scene) BattleMapHelper::EnterMap(scene).StartDetached();
}

void UIBattlefieldSystem::OnSetOut(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    BattleFieldComponent* field = BattlefieldModel(self);
    if (!field) return;
    if (field->isFirstSetOut) {
        field->isFirstSetOut = false;
        if (view) SetBattlefieldFinger(view->ES_GuideFingerSetOut(), false);
        RefreshWareHouse(self);
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldSetout);
    }
    // A press while an earlier set-out still runs (a second finger, or a release that never came) stops
    // that one first: the release cancels only the newest token, so nothing else could stop it.
    StopSetOut(self);
    self->setOutToken = std::make_shared<CoCancellationToken>();
    Ref<Scene> scene = BattlefieldScene(self);
    BattleSpawnHelper::StartPlayerSpawn(scene, self->setOutToken);
    BattleDoubleGateViewHelper::RefreshCurrentGateView(scene.get());
}

void UIBattlefieldSystem::StopSetOut(UIBattlefield* self) {
    if (self && self->setOutToken) self->setOutToken->Cancel();
}

void UIBattlefieldSystem::OnWareHouse(UIBattlefield* self) {
    UIBattlefieldViewComponent* view = self ? self->View() : nullptr;
    auto* house = BattlefieldPart<BattleWareHouseComponent>(self);
    if (house && !house->isOpenComplete) {
        house->isOpenComplete = true;
        if (view) SetBattlefieldFinger(view->ES_GuideFingerBag(), false);
        ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldWareHouse);
    }
    if (UIComponent* ui = UIComponentSystem::Of(self))
        UIComponentSystem::ShowWindow<UIWeaponWareHouse>(ui).StartDetached();
}

void UIBattlefieldSystem::OnStore(UIBattlefield* self) {
    UIInGameStoreSystemHerlper::ToProp(self).StartDetached();
    ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldStore);
}

// --- the model's events ------------------------------------------------------------------------------------

FORGE_EVENT(BattleFieldGridRefreshEventUIRefresh, SceneType::Client, BattleFieldGridRefreshEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    if (!window || !a.data) co_return;
    if (UIBattlefieldViewComponent* view = window->View()) {
        ESBattleGrids* bar = view->ES_BattleGrids();
        if (ESWarGrid* cell = bar ? ESBattleGridsSystem::Get(bar, a.data->configId) : nullptr)
            ESWarGridSystem::Refresh(cell);
    }
    UIBattlefieldSystem::RefreshSetout(window);
}

FORGE_EVENT(BattleGridProgressAddCountEventUIRefresh, SceneType::Client, BattleGridProgressAddCountEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    UIBattlefieldViewComponent* view = window ? window->View() : nullptr;
    if (!view || !a.data) co_return;
    ESBattleGrids* bar = view->ES_BattleGrids();
    if (ESWarGrid* cell = bar ? ESBattleGridsSystem::Get(bar, a.data->configId) : nullptr)
        ESWarGridSystem::AddProgressInfo(cell, a.addInfos);
}

FORGE_EVENT(BattleGridUnlockEventUIRefresh, SceneType::Client, BattleGridUnlockEvent) {
    // The event may come without its grid: the cell that was tapped redraws itself then.
    UIBattlefield* window = BattlefieldWindow(scene);
    if (window && a.data) UIBattlefieldSystem::RefreshGrid(window, a.data->configId);
    co_return;
}

FORGE_EVENT(BattleGridGateOpenEventUIRefresh, SceneType::Client, BattleGridGateOpenEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    if (window && a.data) UIBattlefieldSystem::RefreshGrid(window, a.data->configId);
    co_return;
}

FORGE_EVENT(BattleWareHouseGateOpenEventUIRefresh, SceneType::Client, BattleWareHouseGateOpenEvent) {
    if (UIBattlefield* window = BattlefieldWindow(scene)) {
        UIBattlefieldSystem::RefreshWareHouse(window);
        UIBattlefieldSystem::RefreshSelectItemTip(window);
    }
    co_return;
}

FORGE_EVENT(BattleStageCompleteEventUIRefresh, SceneType::Client, BattleStageCompleteEvent) {
    BattleStageViewHelper::CheckOpenCompleteUI(scene).StartDetached();
    co_return;
}

FORGE_EVENT(BattleWareHouseSelectItemEventUIRefresh, SceneType::Client, BattleWareHouseSelectItemEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    if (!window) co_return;
    if (a.data) UIBattlefieldSystem::RefreshGrid(window, a.data->configId);
    UIBattlefieldSystem::RefreshSelectItemTip(window);
}

FORGE_EVENT(BattleWareHouseUnSelectItemEventUIRefresh, SceneType::Client, BattleWareHouseUnSelectItemEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    if (window && a.data) UIBattlefieldSystem::RefreshGrid(window, a.data->configId);
    co_return;
}

FORGE_EVENT(GetBattlePropEventUIRefresh, SceneType::Client, GetBattlePropEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    UIBattlefieldViewComponent* view = window ? window->View() : nullptr;
    ESPropsGroup* props = view ? view->ES_PropsGroup() : nullptr;
    if (props) ESPropsGroupSystem::Refresh(props);
    co_return;
}

FORGE_EVENT(MoneyRefreshEventUIBattlefieldRefresh, SceneType::Client, MoneyRefreshEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    UIBattlefieldViewComponent* view = window ? window->View() : nullptr;
    ESCurrency* currency = view ? view->ES_Currency() : nullptr;
    if (currency) ESCurrencySystem::RefreshMoney(currency);
    co_return;
}

FORGE_EVENT(StatusEffectTimerStartEventAddTimeInfo, SceneType::Client, StatusEffectTimerStartEvent) {
    UIBattlefield* window = BattlefieldWindow(scene);
    UIBattlefieldViewComponent* view = window ? window->View() : nullptr;
    auto* effect = a.data ? dynamic_cast<StatusEffect*>(a.data->Parent()) : nullptr;
    ESPropTimeInfoGroup* rows = view ? view->ES_PropTimeInfoGroup() : nullptr;
    if (rows && effect) ESPropTimeInfoGroupSystem::OnGet(rows, effect).StartDetached();
    co_return;
}

FORGE_EVENT(UsePropEventUIRefresh, SceneType::Client, UsePropEvent) {
    if (UIBattlefield* window = BattlefieldWindow(scene)) UIBattlefieldSystem::RefreshStore(window);
    co_return;
}

FORGE_EVENT(WareHouseItemArriveEventUIRefresh, SceneType::Client, WareHouseItemArriveEvent) {
    if (UIBattlefield* window = BattlefieldWindow(scene)) {
        UIBattlefieldSystem::RefreshWaitTip(window);
        UIBattlefieldSystem::RefreshSelectItemTip(window);
        UIBattlefieldSystem::RefreshWareHouse(window);
    }
    co_return;
}

}  // namespace forge
