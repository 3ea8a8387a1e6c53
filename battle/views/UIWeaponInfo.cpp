#include "battle/views/UIWeaponInfo.h"

#include "battle/model/BattleUnit.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/CsFormat.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIWeaponInfoViewComponent, UIWeaponInfo);

FORGE_UI_WINDOW_HANDLER(UIWeaponInfoEventHandler, UIWeaponInfo, "UI_WeaponInfo")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIWeaponInfo>()->AddComponent<UIWeaponInfoViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIWeaponInfoSystem::RegisterUIEvent(uiWindow->GetComponent<UIWeaponInfo>());
}
void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
    UIWeaponInfoSystem::ShowWindow(uiWindow->GetComponent<UIWeaponInfo>(), contextData);
}
void OnHideWindow(UIWindow* uiWindow) override {
    UIWeaponInfoSystem::HideWindow(uiWindow->GetComponent<UIWeaponInfo>());
}
void BeforeUnload(UIWindow*) override {}
};

namespace {

WareHouseGrid* InfoEntryOf(UIWeaponInfo* self) {
    return self->data2 && !self->data2->IsDisposed() ? self->data2.get() : nullptr;
}

}  // namespace

void UIWeaponInfoSystem::RegisterUIEvent(UIWeaponInfo* self) {
    UIWeaponInfoViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* b = view->E_EquipBtnButton()) b->onClick.AddListener(WhileAlive(self, &OnEquip));
    if (eng::Button* b = view->E_UnequipBtnButton()) b->onClick.AddListener(WhileAlive(self, &OnUnequip));
    if (eng::Button* b = view->E_CloseBtnButton()) b->onClick.AddListener(WhileAlive(self, &OnHide));
}

void UIWeaponInfoSystem::ShowWindow(UIWeaponInfo* self, Entity* contextData) {
    if (auto* grid = dynamic_cast<BattleGrid*>(contextData)) {
        self->data1 = grid;
        self->data2 = BattleGridHelper::GetWareHouseGrid(SceneHelper::DomainScene(self), grid->configId);
    } else if (auto* entry = dynamic_cast<WareHouseGrid*>(contextData)) {
        self->data2 = entry;
    }
    if (!self->data1 && !self->data2) return;
    Refresh(self);
    RefreshSelectGuide(self);
    RefreshUnSelectGuide(self);
}

void UIWeaponInfoSystem::HideWindow(UIWeaponInfo* self) {
    self->data1 = nullptr;
    self->data2 = nullptr;
}

void UIWeaponInfoSystem::Refresh(UIWeaponInfo* self) {
    UIWeaponInfoViewComponent* view = self->View();
    WareHouseGrid* entry = InfoEntryOf(self);
    // A grid whose kind was taken out meanwhile shows nothing to act on.
    if (!view || !entry) return;
    Scene* scene = SceneHelper::DomainScene(self);
    const bool selected = entry->GetComponent<WareHouseGridSelectComponent>() != nullptr;
    BattleGridComponent* grids = BattleGridHelper::GetComponent(scene);
    const bool anyEmpty = grids && BattleGridComponentSystem::AnyEmpty(grids);
    ViewBehaviourExtension::SetActive(view->E_UnequipBtnButton(), selected);
    ViewBehaviourExtension::SetActive(view->E_EquipBtnButton(), !selected && anyEmpty);
    ViewBehaviourExtension::SetActive(view->E_EquipGrayBtnButton(), !selected && !anyEmpty);
    TextFieldHelper::SetTextL10N(view->E_SlimeTextText(), WareHouseGridSystem::GetName(entry));
    if (eng::Text* hp = view->E_HPCountText())
        hp->SetText(CsFormat("{0}", BattleUnitHelper::GetPlayerUnitHp(scene, entry->configId)));
    const DocForgingItem* item = WareHouseGridSystem::GetDocForgingItem(entry);
    if (eng::Text* cap = view->E_CAPCountText()) cap->SetText(CsFormat("{0}", item ? item->GridMaxCount : 0));
    if (ESGrid* card = view->ES_Grid()) ESGridSystem::Refresh(card, entry);
}

void UIWeaponInfoSystem::RefreshSelectGuide(UIWeaponInfo* self) {
    ESGuideFinger* finger = self->View() ? self->View()->ES_GuideFingerEquip() : nullptr;
    if (!finger) return;
    if (BattleWareHouseHelper::CheckSelectGuide(SceneHelper::DomainScene(self))) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

void UIWeaponInfoSystem::RefreshUnSelectGuide(UIWeaponInfo* self) {
    if (ESGuideFinger* finger = self->View() ? self->View()->ES_GuideFingerUnequip() : nullptr)
        ESGuideFingerSystem::HideWindow(finger);
}

void UIWeaponInfoSystem::OnEquip(UIWeaponInfo* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    // A kind in a grid already cannot be selected twice (the button is hidden then).
    WareHouseGrid* entry = InfoEntryOf(self);
    if (entry && !entry->GetComponent<WareHouseGridSelectComponent>())
        BattleWareHouseHelper::SelectItemToEmpty(scene, entry->configId);
    RefreshSelectGuide(self);
    OnHide(self);
}

void UIWeaponInfoSystem::OnUnequip(UIWeaponInfo* self) {
    if (WareHouseGrid* entry = InfoEntryOf(self))
        BattleWareHouseHelper::UnSelectItem(SceneHelper::DomainScene(self), entry->configId);
    OnHide(self);
}

void UIWeaponInfoSystem::OnHide(UIWeaponInfo* self) {
    if (auto* ui = SceneHelper::DomainScene(self)->GetComponent<UIComponent>())
        UIComponentSystem::HideWindow<UIWeaponInfo>(ui);
}

}  // namespace forge
