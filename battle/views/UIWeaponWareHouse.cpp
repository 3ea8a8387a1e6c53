#include "battle/views/UIWeaponWareHouse.h"

#include "battle/model/BattleUnit.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "battle/views/UIWeaponInfo.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/UIHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIWeaponWareHouseViewComponent, UIWeaponWareHouse);
FORGE_TEMPLATE_VIEW(Scroll_ItemBattleWareHouse, "Item_BattleWareHouse");

FORGE_UI_WINDOW_HANDLER(UIWeaponWareHouseEventHandler, UIWeaponWareHouse, "UI_WeaponWareHouse")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIWeaponWareHouse>()->AddComponent<UIWeaponWareHouseViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIWeaponWareHouseSystem::RegisterUIEvent(uiWindow->GetComponent<UIWeaponWareHouse>());
}
void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
    UIWeaponWareHouseSystem::ShowWindow(uiWindow->GetComponent<UIWeaponWareHouse>(), contextData);
}
void OnHideWindow(UIWindow* uiWindow) override {
    UIWeaponWareHouseSystem::OnHideWindow(uiWindow->GetComponent<UIWeaponWareHouse>());
}
void BeforeUnload(UIWindow*) override {}
};

// A row that goes lets its sprites go and disposes its finger.
FORGE_DESTROY_SYSTEM(Scroll_ItemBattleWareHouseDestroySystem, Scroll_ItemBattleWareHouse) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr) {
        if (!self->iconPath.empty())
            AddressableContainerComponentSystem::Release(assets, self->Id, self->iconPath);
        if (!self->framePath.empty())
            AddressableContainerComponentSystem::Release(assets, self->Id, self->framePath);
    }
    self->iconPath.clear();
    self->framePath.clear();
    self->DestroyWidget();
}

namespace {

// The warehouse window of the scene when it was ever opened, hidden or not.
UIWeaponWareHouse* WareHouseWindow(Scene* scene) {
    auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIWeaponWareHouse>(ui) : nullptr;
}

BattleFieldComponent* FieldOf(Entity* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    return scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
}

ESBattleGrids* BarOf(UIWeaponWareHouse* self) {
    return self->View() ? self->View()->ES_BattleGrids() : nullptr;
}

void OpenInfo(Entity* self, Entity* context) {
    if (auto* ui = SceneHelper::DomainScene(self)->GetComponent<UIComponent>())
        UIComponentSystem::ShowWindow<UIWeaponInfo>(ui, context).StartDetached();
}

}  // namespace

FORGE_EVENT(BattleGridUnlockEventUIWareHouseRefresh, SceneType::Client, BattleGridUnlockEvent) {
    // The event's grid is not read: every cell is redrawn.
    if (UIWeaponWareHouse* window = WareHouseWindow(scene)) {
        UIWeaponWareHouseSystem::RefreshUnlockGuideFinger(window);
        UIWeaponWareHouseSystem::RefreshSelectGuide(window);
        UIWeaponWareHouseSystem::RefreshGrids(window);
    }
    co_return;
}

FORGE_EVENT(BattleWareHouseSelectItemEventUI, SceneType::Client, BattleWareHouseSelectItemEvent) {
    if (UIWeaponWareHouse* window = WareHouseWindow(scene)) {
        UIWeaponWareHouseSystem::RefreshBattlePower(window);
        if (a.data) UIWeaponWareHouseSystem::RefreshGrid(window, a.data->configId);
        UIWeaponWareHouseSystem::RefreshScrollItems(window);
    }
    co_return;
}

FORGE_EVENT(BattleWareHouseUnSelectItemEventUI, SceneType::Client, BattleWareHouseUnSelectItemEvent) {
    if (UIWeaponWareHouse* window = WareHouseWindow(scene)) {
        UIWeaponWareHouseSystem::RefreshBattlePower(window);
        if (a.data) UIWeaponWareHouseSystem::RefreshGrid(window, a.data->configId);
        UIWeaponWareHouseSystem::RefreshScrollItems(window);
    }
    co_return;
}

void UIWeaponWareHouseSystem::RegisterUIEvent(UIWeaponWareHouse* self) {
    UIWeaponWareHouseViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (ESBackBtn* back = view->ES_WareHouse_BackBtn())
        ESBackBtnSystem::AddListener(back, WhileAlive(self, &OnClose));
    ESBattleGrids* bar = view->ES_BattleGrids();
    if (bar) ESBattleGridsSystem::RegisterUIEvent(bar);
    if (GirdScrollView* list = view->E_GridScrollView()) {
        list->SetRenderCellAction([id = self->InstanceId()](int index, eng::Node* cell) {
            if (auto* window = FindLive<UIWeaponWareHouse>(id)) RenderCell(window, index, cell);
        });
    }
    if (!bar) return;
    for (Ref<ESWarGrid>& cell : bar->esWarGridList) {
        ESWarGridSystem::RegisterGridUIEvent(cell.get(), [id = self->InstanceId()](BattleGrid* grid) {
            if (auto* window = FindLive<UIWeaponWareHouse>(id)) OnGrid(window, grid);
        });
    }
}

void UIWeaponWareHouseSystem::ShowWindow(UIWeaponWareHouse* self, Entity*) {
    BattleFieldComponent* field = FieldOf(self);
    if (!field) return;
    self->data = field->GetComponent<BattleWareHouseComponent>();
    if (ESBattleGrids* bar = BarOf(self))
        ESBattleGridsSystem::ShowWindow(bar, field->GetComponent<BattleGridComponent>());
    RefreshGrids(self);
    RefreshBattlePower(self);
    RefreshScrollItems(self);
    RefreshSelectGuide(self);
}

void UIWeaponWareHouseSystem::OnHideWindow(UIWeaponWareHouse* self) {
    ScrollViewHelper::RemoveUIScrollItems(self->scrollItemDict);
    if (GirdScrollView* list = self->View() ? self->View()->E_GridScrollView() : nullptr) list->ClearCells();
    if (ESBattleGrids* bar = BarOf(self)) ESBattleGridsSystem::HideWindow(bar);
}

void UIWeaponWareHouseSystem::OnClose(UIWeaponWareHouse* self) {
    if (auto* ui = SceneHelper::DomainScene(self)->GetComponent<UIComponent>())
        UIComponentSystem::HideWindow<UIWeaponWareHouse>(ui);
}

void UIWeaponWareHouseSystem::OnGrid(UIWeaponWareHouse* self, BattleGrid* grid) {
    if (!grid || grid->IsDisposed() || BattleGridSystem::IsEmpty(grid)) return;
    OpenInfo(self, grid);
}

void UIWeaponWareHouseSystem::RenderCell(UIWeaponWareHouse* self, int index, eng::Node* cellObject) {
    Scroll_ItemBattleWareHouse* row = ScrollViewHelper::ItemAt(self->scrollItemDict, index);
    if (!row || !self->data || self->data->IsDisposed()) return;
    Scroll_ItemBattleWareHouseSystem::Refresh(row->BindTrans(cellObject), index, self->data->childList)
        .StartDetached();
}

void UIWeaponWareHouseSystem::RefreshGrids(UIWeaponWareHouse* self) {
    if (ESBattleGrids* bar = BarOf(self)) ESBattleGridsHelper::RefreshInWareHouse(bar);
}

void UIWeaponWareHouseSystem::RefreshGrid(UIWeaponWareHouse* self, int32_t gridConfigId) {
    if (ESBattleGrids* bar = BarOf(self)) ESBattleGridsHelper::RefreshInWareHouse(bar, gridConfigId);
}

void UIWeaponWareHouseSystem::RefreshBattlePower(UIWeaponWareHouse* self) {
    BattleFieldComponent* field = FieldOf(self);
    auto* grids = field ? field->GetComponent<BattleGridComponent>() : nullptr;
    eng::Text* text = self->View() ? self->View()->E_TotalAttackPowerText() : nullptr;
    if (grids && text) text->SetText(CsFormat("{0}", BattleGridComponentSystem::GetBattlePower(grids)));
}

void UIWeaponWareHouseSystem::RefreshScrollItems(UIWeaponWareHouse* self) {
    GirdScrollView* list = self->View() ? self->View()->E_GridScrollView() : nullptr;
    if (!list || !self->data || self->data->IsDisposed()) return;
    list->ClearCells();
    const int count = static_cast<int>(self->data->childList.size());
    ScrollViewHelper::AddUIScrollItems(self, self->scrollItemDict, count);
    ScrollViewHelper::SetVisible(list, true, count);
}

void UIWeaponWareHouseSystem::RefreshSelectGuide(UIWeaponWareHouse* self) {
    if (!BattleWareHouseHelper::CheckSelectGuide(SceneHelper::DomainScene(self))) return;
    Scroll_ItemBattleWareHouse* first = ScrollViewHelper::ItemAt(self->scrollItemDict, 0);
    if (ESGuideFinger* finger = first && first->uiTransform ? first->ES_GuideFinger() : nullptr)
        ESGuideFingerSystem::ShowWindow(finger);
}

void UIWeaponWareHouseSystem::RefreshUnlockGuideFinger(UIWeaponWareHouse* self) {
    BattleFieldComponent* field = FieldOf(self);
    auto* grids = field ? field->GetComponent<BattleGridComponent>() : nullptr;
    ESBattleGrids* bar = BarOf(self);
    if (!grids || grids->hasManualDoUnlock || !bar) return;
    for (Ref<ESWarGrid>& cell : bar->esWarGridList)
        if (cell && !cell->IsDisposed()) ESWarGridSystem::RefreshUnlockGuideFinger(cell.get());
}

CoTask<> Scroll_ItemBattleWareHouseSystem::Refresh(Ref<Scroll_ItemBattleWareHouse> self, int index,
                                                   std::vector<Ref<WareHouseGrid>> entryList) {
    if (index < 0 || index >= static_cast<int>(entryList.size())) co_return;
    Ref<WareHouseGrid> entry = entryList[index];
    if (!entry || entry->IsDisposed()) co_return;
    if (ESGuideFinger* finger = self->ES_GuideFinger()) ESGuideFingerSystem::HideWindow(finger);
    ViewBehaviourExtension::SetActive(self->E_SelectedBgImage(),
                                      entry->GetComponent<WareHouseGridSelectComponent>() != nullptr);
    Scene* scene = SceneHelper::DomainScene(self.get());
    const DocForgingItem* item = WareHouseGridSystem::GetDocForgingItem(entry.get());
    const std::string icon = WareHouseGridSystem::GetIconPath(entry.get());
    const std::string frame = item ? item->DecorativeFrame : std::string();
    // A row shown again for another entry lets the sprites it no longer shows go.
    auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
    if (assets && !self->iconPath.empty() && self->iconPath != icon && self->iconPath != frame)
        AddressableContainerComponentSystem::Release(assets, self->Id, self->iconPath);
    if (assets && !self->framePath.empty() && self->framePath != icon && self->framePath != frame)
        AddressableContainerComponentSystem::Release(assets, self->Id, self->framePath);
    self->iconPath = icon;
    self->framePath = frame;
    co_await UIHelper::LoadSprite(self->E_WeaponImage(), scene, self->Id, icon);
    if (self->IsDisposed()) co_return;
    co_await UIHelper::LoadSprite(self->E_BgImage(), scene, self->Id, frame);
    if (self->IsDisposed() || entry->IsDisposed()) co_return;
    if (eng::Button* tap = self->E_BgButton()) {
        tap->onClick.RemoveAllListeners();
        tap->onClick.AddListener(WhileAlive(self.get(), [entry](Scroll_ItemBattleWareHouse* row) {
            if (entry->IsDisposed()) return;
            OpenInfo(row, entry.get());
            if (ESGuideFinger* finger = row->ES_GuideFinger()) ESGuideFingerSystem::HideWindow(finger);
            ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldClickWeapon);
        }));
    }
    if (eng::Text* text = self->E_BoostTextText())
        text->SetText(CsFormat("{0}", BattleUnitHelper::GetPlayerUnitAtk(scene, entry->configId)));
}

}  // namespace forge
