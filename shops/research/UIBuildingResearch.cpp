#include "shops/research/UIBuildingResearch.h"

#include <memory>
#include <string>

#include "game/model/BuildingResearchSystem.h"
#include "game/model/VillageSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/views/ViewServices.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/village/RepairShopViews.h"
#include "shops/village/TavernViews.h"
#include "shops/village/WeaponShopViews.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIWeaponShopResearchViewComponent, UIWeaponShopResearch);
FORGE_WINDOW_VIEW(UITavernResearchViewComponent, UITavernResearch);
FORGE_WINDOW_VIEW(UIRepairShopResearchViewComponent, UIRepairShopResearch);
FORGE_TEMPLATE_VIEW(Scroll_Item_WeaponShopResearchInfo, "Item_BuildingResearch");
FORGE_TEMPLATE_VIEW(Scroll_Item_TavernResearchInfo, "Item_BuildingResearch");
FORGE_TEMPLATE_VIEW(Scroll_Item_RepairShopResearchInfo, "Item_BuildingResearch");
FORGE_DESTROY_SYSTEM(Scroll_Item_WeaponShopResearchInfoDestroySystem, Scroll_Item_WeaponShopResearchInfo) {
    self->DestroyWidget();
}
FORGE_DESTROY_SYSTEM(Scroll_Item_TavernResearchInfoDestroySystem, Scroll_Item_TavernResearchInfo) {
    self->DestroyWidget();
}
FORGE_DESTROY_SYSTEM(Scroll_Item_RepairShopResearchInfoDestroySystem, Scroll_Item_RepairShopResearchInfo) {
    self->DestroyWidget();
}

// What differs between the three windows: the row class, the tree shown, where the rows are kept, and
// whether a row whose icon cannot be loaded is filled in all the same (the tavern's is, with no icon), and
// the building's view, whose panel shows whether an upgrade can be bought.
template <class Window>
struct BuildingResearchWindowKind;

template <>
struct BuildingResearchWindowKind<UIWeaponShopResearch> {
    using Row = Scroll_Item_WeaponShopResearchInfo;
    using Tree = WeaponShopResearchComponent;
    static constexpr bool kFillWithoutIcon = false;
    static ScrollItemMap<Row>& Rows(UIWeaponShopResearch* w) { return w->scrollItems; }
    static Tree* TreeOf(VillageComponent* village) {
        auto* shop = village->GetComponent<WeaponShopComponent>();
        return shop ? WeaponShopComponentSystem::Research(shop) : nullptr;
    }
    static void RefreshBuilding(Scene* scene) {
        if (auto* view = WeaponShopComponentViewSystem::Of(scene))
            WeaponShopComponentViewSystem::Refresh(view);
    }
};

template <>
struct BuildingResearchWindowKind<UITavernResearch> {
    using Row = Scroll_Item_TavernResearchInfo;
    using Tree = TavernResearchComponent;
    static constexpr bool kFillWithoutIcon = true;
    static ScrollItemMap<Row>& Rows(UITavernResearch* w) { return w->scrollItems; }
    static Tree* TreeOf(VillageComponent* village) {
        auto* tavern = village->GetComponent<TavernComponent>();
        return tavern ? TavernComponentSystem::Research(tavern) : nullptr;
    }
    static void RefreshBuilding(Scene* scene) {
        if (auto* view = TavernComponentViewSystem::Of(scene)) TavernComponentViewSystem::Refresh(view);
    }
};

template <>
struct BuildingResearchWindowKind<UIRepairShopResearch> {
    using Row = Scroll_Item_RepairShopResearchInfo;
    using Tree = RepairShopResearchComponent;
    static constexpr bool kFillWithoutIcon = false;
    static ScrollItemMap<Row>& Rows(UIRepairShopResearch* w) { return w->scrollItemRepairShopResearchInfos; }
    static Tree* TreeOf(VillageComponent* village) {
        auto* repair = village->GetComponent<RepairShopComponent>();
        return repair ? RepairShopComponentSystem::Research(repair) : nullptr;
    }
    static void RefreshBuilding(Scene* scene) {
        if (auto* view = RepairShopComponentViewSystem::Of(scene))
            RepairShopComponentViewSystem::Refresh(view);
    }
};

FORGE_UI_WINDOW_HANDLER(UIWeaponShopResearchEventHandler, UIWeaponShopResearch, "UI_WeaponShopResearch")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIWeaponShopResearch>()->AddComponent<UIWeaponShopResearchViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIWeaponShopResearchSystem::RegisterUIEvent(uiWindow->GetComponent<UIWeaponShopResearch>());
}
void OnShowWindow(UIWindow* uiWindow, Entity*) override {
    UIWeaponShopResearchSystem::ShowWindow(uiWindow->GetComponent<UIWeaponShopResearch>());
}
void OnHideWindow(UIWindow* uiWindow) override {
    UIWeaponShopResearchSystem::OnHideWindow(uiWindow->GetComponent<UIWeaponShopResearch>());
}
void BeforeUnload(UIWindow*) override {}
};

FORGE_UI_WINDOW_HANDLER(UITavernResearchEventHandler, UITavernResearch, "UI_TavernResearch")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UITavernResearch>()->AddComponent<UITavernResearchViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UITavernResearchSystem::RegisterUIEvent(uiWindow->GetComponent<UITavernResearch>());
}
void OnShowWindow(UIWindow* uiWindow, Entity*) override {
    UITavernResearchSystem::ShowWindow(uiWindow->GetComponent<UITavernResearch>());
}
void OnHideWindow(UIWindow* uiWindow) override {
    UITavernResearchSystem::OnHideWindow(uiWindow->GetComponent<UITavernResearch>());
}
void BeforeUnload(UIWindow*) override {}
}
;

FORGE_UI_WINDOW_HANDLER(UIRepairShopResearchEventHandler, UIRepairShopResearch, "UI_RepairShopResearch")
void OnInitWindowData(UIWindow* uiWindow) override {
    uiWindow->WindowType = UIWindowType::Normal;
}
void OnInitComponent(UIWindow* uiWindow) override {
    uiWindow->AddComponent<UIRepairShopResearch>()->AddComponent<UIRepairShopResearchViewComponent>();
}
void OnRegisterUIEvent(UIWindow* uiWindow) override {
    UIRepairShopResearchSystem::RegisterUIEvent(uiWindow->GetComponent<UIRepairShopResearch>());
}
void OnShowWindow(UIWindow* uiWindow, Entity*) override {
    UIRepairShopResearchSystem::ShowWindow(uiWindow->GetComponent<UIRepairShopResearch>());
}
void OnHideWindow(UIWindow* uiWindow) override {
    UIRepairShopResearchSystem::OnHideWindow(uiWindow->GetComponent<UIRepairShopResearch>());
}
void BeforeUnload(UIWindow*) override {}
}
;

namespace {

using BuildingResearchExt = ViewBehaviourExtension;

void SetBuildingResearchText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class Window>
typename BuildingResearchWindowKind<Window>::Tree* ShownTree(Window* window) {
    Scene* scene = window ? SceneHelper::DomainScene(window) : nullptr;
    VillageComponent* village = VillageComponentSystem::Of(scene);
    return village ? BuildingResearchWindowKind<Window>::TreeOf(village) : nullptr;
}

// The buy button of a drawn row: buys that node, and on success plays the upgrade sound, vibrates and
// redraws the window.
template <class Window, class Node>
void SetBuyAction(typename BuildingResearchWindowKind<Window>::Row* row, Node* node) {
    eng::Button* button = row->E_UpgradeButtonButton();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    const int64_t rowId = row->InstanceId();
    Ref<Node> held(node);
    button->onClick.AddListener([rowId, held]() {
        using Row = typename BuildingResearchWindowKind<Window>::Row;
        auto* live = FindLive<Row>(rowId);
        if (!live || !held || held->IsDisposed()) return;
        auto* tree = held->template GetParent<typename BuildingResearchWindowKind<Window>::Tree>();
        if (!BuildingResearchSystem::UpgradeChild(tree, held.get())) return;
        // The wallet's refresh reached the panel before the line moved on to its next step: the panel asks
        // again, now that the step is on offer.
        BuildingResearchWindowKind<Window>::RefreshBuilding(SceneHelper::DomainScene(live));
        ViewServices::PlayUpgradeSound(live);
        ViewServices::Vibrate(live);
        if (auto* window = live->template GetParent<Window>(); window && !window->IsDisposed())
            BuildingResearchWindow<Window>::RefreshItems(window);
    });
}

template <class Window, class Node>
CoTask<> RefreshBuildingResearchRow(Ref<typename BuildingResearchWindowKind<Window>::Row> row,
                                    Ref<Node> node) {
    using Kind = BuildingResearchWindowKind<Window>;
    using TreeSystem = BuildingResearchTree<typename Kind::Tree>;
    if (row->IsDisposed() || node->IsDisposed()) co_return;
    const auto& doc = TreeSystem::DocData(node.get());
    std::string icon = doc.IconPath;
    // Sprites are held for the window, which stays loaded once shown.
    auto* window = row->template GetParent<Window>();
    const int64_t owner = window ? window->Id : row->Id;
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(row, owner, icon);
    if (row->IsDisposed() || node->IsDisposed()) co_return;
    if (!sprite && !Kind::kFillWithoutIcon) co_return;
    if (eng::Image* image = row->E_IconImage()) image->sprite = std::move(sprite);
    TextFieldHelper::SetTextL10N(row->E_ResearchNameText(), doc.Name);
    TextFieldHelper::SetTextL10N(row->E_ResearchDescText(), doc.Desc);
    if (doc.NextId <= 0) {
        BuildingResearchExt::SetActive(row->E_UpgradeButtonButton(), false);
        BuildingResearchExt::SetActive(row->E_UpgradeGrayButtonImage(), false);
        BuildingResearchExt::SetActive(row->E_MaxTextText(), true);
        co_return;
    }
    const bool affordable = BuildingResearchSystem::CanLevelUp(node.get());
    const std::string cost = std::to_string(doc.UpgradeCost);
    BuildingResearchExt::SetActive(row->E_UpgradeButtonButton(), affordable);
    SetBuildingResearchText(row->E_GemValueText(), cost);
    SetBuyAction<Window>(row.get(), node.get());
    BuildingResearchExt::SetActive(row->E_UpgradeGrayButtonImage(), !affordable);
    SetBuildingResearchText(row->E_GemGrayValueText(), cost);
    BuildingResearchExt::SetActive(row->E_MaxTextText(), false);
}

template <class Window>
CoTask<> ShowBuildingResearchWindow(Ref<Entity> from) {
    UIComponent* ui = from && !from->IsDisposed() ? UIComponentSystem::Of(from.get()) : nullptr;
    if (!ui) co_return;
    CoTask<> shown = UIComponentSystem::ShowWindow<Window>(ui);
    co_await shown;
}

}  // namespace

template <class Window>
void BuildingResearchWindow<Window>::RegisterUIEvent(Window* self) {
    auto* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* mask = view->E_MaskButton()) mask->onClick.AddListener(WhileAlive(self, OnClose));
    if (LoopVerticalScrollView* list = view->E_LoopVerticalScrollView()) {
        const int64_t id = self->InstanceId();
        list->SetRenderCellAction([id](int index, eng::Node* cell) {
            if (auto* window = FindLive<Window>(id)) RenderCell(window, index, cell);
        });
    }
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
}

template <class Window>
void BuildingResearchWindow<Window>::ShowWindow(Window* self) {
    if (!self || !self->View()) return;
    CameraHelper::SetCanMove(self, false);
    if (ESCurrency* bar = self->View()->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
    RefreshItems(self);
}

template <class Window>
void BuildingResearchWindow<Window>::OnHideWindow(Window* self) {
    if (!self) return;
    ScrollViewHelper::RemoveUIScrollItems(BuildingResearchWindowKind<Window>::Rows(self));
    if (LoopVerticalScrollView* list = self->View() ? self->View()->E_LoopVerticalScrollView() : nullptr)
        list->ClearCells();
}

template <class Window>
void BuildingResearchWindow<Window>::OnClose(Window* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<Window>(ui);
    CameraHelper::SetCanMove(self, true);
}

template <class Window>
void BuildingResearchWindow<Window>::RefreshItems(Window* self) {
    auto* view = self->View();
    auto* tree = ShownTree(self);
    if (!view) return;
    const int count = tree ? static_cast<int>(tree->childToUpgradeList.size()) : 0;
    LoopVerticalScrollView* list = view->E_LoopVerticalScrollView();
    if (list) list->ClearCells();
    ScrollViewHelper::AddUIScrollItems(self, BuildingResearchWindowKind<Window>::Rows(self), count);
    ScrollViewHelper::SetVisible(list, true, count);
}

template <class Window>
void BuildingResearchWindow<Window>::RenderCell(Window* self, int index, eng::Node* cell) {
    auto* row = ScrollViewHelper::ItemAt(BuildingResearchWindowKind<Window>::Rows(self), index);
    auto* tree = ShownTree(self);
    if (!row || !tree || index < 0 || index >= static_cast<int>(tree->childToUpgradeList.size())) return;
    row->BindTrans(cell);
    RefreshBuildingResearchRow<Window>(Ref<std::remove_pointer_t<decltype(row)>>(row),
                                       tree->childToUpgradeList[static_cast<size_t>(index)])
        .StartDetached();
}

template <class Window>
void OpenBuildingResearchWindow(Entity* from) {
    ShowBuildingResearchWindow<Window>(Ref<Entity>(from)).StartDetached();
}

template class BuildingResearchWindow<UIWeaponShopResearch>;
template class BuildingResearchWindow<UITavernResearch>;
template class BuildingResearchWindow<UIRepairShopResearch>;
template void OpenBuildingResearchWindow<UIWeaponShopResearch>(Entity*);
template void OpenBuildingResearchWindow<UITavernResearch>(Entity*);
template void OpenBuildingResearchWindow<UIRepairShopResearch>(Entity*);

// --- handlers ----------------------------------------------------------------------------------------------

namespace {

template <class Window>
void RefreshBuildingResearchDiamonds(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    Window* window = ui ? UIComponentSystem::GetWindow<Window>(ui) : nullptr;
    if (ESCurrency* bar = window && window->View() ? window->View()->ESCurrency() : nullptr)
        ESCurrencySystem::RefreshDiamond(bar);
}

}  // namespace

FORGE_EVENT(DiamondRefreshEventUIWeaponShopResearchRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshBuildingResearchDiamonds<UIWeaponShopResearch>(scene);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUITavernResearchRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshBuildingResearchDiamonds<UITavernResearch>(scene);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIRepairShopResearchRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshBuildingResearchDiamonds<UIRepairShopResearch>(scene);
    co_return;
}

}  // namespace forge
