/*
 * Draws a bar of up to five grid cells, each with a weapon card, a fill bar and either a count or
 * the buttons that unlock it. RegisterUIEvent collects the cells and must run before ShowWindow,
 * which pairs them in order with the grids of a BattleGridComponent. The helpers then redraw the
 * paired cells in their battlefield or warehouse form. Button presses go to BattleGridSystem and
 * redraw the cell when the unlock succeeds. The fill bar is advanced by a timer that pops up the
 * "+1" when it is full, and the cards keep the paths of their sprites so that each can be released
 * again.
 */
#include "battle/views/ESBattleGrids.h"

#include "battle/model/BattleUnit.h"
#include "game/model/BattleGridSystem.h"
#include "game/model/BattleWareHouseSystem.h"
#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/CsFormat.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/UIHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/ESCacheComponent.h"

namespace forge {

FORGE_WIDGET_VIEW(ESGridViewComponent);
FORGE_TEMPLATE_VIEW(ESGridViewComponent, "ES_Grid");
FORGE_WIDGET_VIEW(ESWeaponAddCountViewComponent);
// ShowAddTip asks the widget cache for this same name.
FORGE_TEMPLATE_VIEW(ESWeaponAddCountViewComponent, "ES_WeaponAddCount");
FORGE_WIDGET_VIEW(ESWarGridViewComponent);
FORGE_TEMPLATE_VIEW(ESWarGridViewComponent, "ES_WarGrid");
FORGE_WIDGET_VIEW(ESBattleGridsViewComponent);
FORGE_TEMPLATE_VIEW(ESBattleGridsViewComponent, "ES_BattleGrids");

// A card that goes releases the sprites it holds.
FORGE_DESTROY_SYSTEM(ESGridDestroySystem, ESGrid) {
    ESGridSystem::Unload(self);
}

// One frame of a cell's fill bar; a full bar shows the "+1".
FORGE_TIMER(ESProgressTimer, TimerInvokeType::ESGridProgressAdd, ESWarGrid) {
    // The timer may fire for a cell that is gone or has lost its view; such a tick does nothing.
    if (!self || self->IsDisposed() || !self->View()) return;
    ESProgress* bar = self->View()->ES_Progress();
    if (!bar) return;
    bool isMax = false;
    ESProgressSystem::Run(bar, isMax);
    // Detached, so the timer does not wait out the pop-up's 1.5 seconds.
    if (isMax) ESBattleGridsHelper::ShowAddTip(SceneHelper::DomainScene(self), self).StartDetached();
}

namespace {

void SetShown(eng::Node* node, bool shown) {
    ViewBehaviourExtension::SetActiveEx(node, shown);
}
void SetShown(eng::Behaviour* element, bool shown) {
    ViewBehaviourExtension::SetActive(element, shown);
}
void SetText(eng::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The grid bound to a live cell, or none.
BattleGrid* GridOf(ESWarGrid* cell) {
    // Checks the cell as well as the grid, so the methods that start with this call do nothing for
    // an unbound cell or a removed grid.
    if (!cell || cell->IsDisposed() || !cell->data || cell->data->IsDisposed()) return nullptr;
    return cell->data.get();
}

Scene* SceneOf(Entity* entity) {
    return entity ? SceneHelper::DomainScene(entity) : nullptr;
}

// An empty path means no sprite is held. The path is cleared after the release, even when the
// scene has no asset container, so a second call releases nothing twice. The card's Id must be the
// one LoadSprite was given.
void ReleaseSprite(ESGrid* self, std::string& path) {
    if (path.empty()) return;
    Scene* scene = SceneOf(self);
    if (auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr)
        AddressableContainerComponentSystem::Release(assets, self->Id, path);
    path.clear();
}

}  // namespace

// --- the weapon card -------------------------------------------------------------------------------------

void ESGridSystem::Refresh(ESGrid* self, WareHouseGrid* wareHouseGrid) {
    ESGridViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (wareHouseGrid && !wareHouseGrid->IsDisposed()) {
        // The sprites arrive later, while the attack text and the backgrounds change at once.
        Load(self, wareHouseGrid).StartDetached();
        SetText(view->E_BoostText(),
                CsFormat("{0}", BattleUnitHelper::GetPlayerUnitAtk(SceneOf(self), wareHouseGrid->configId)));
        SetShown(view->E_NotEquipBgImage(), false);
        SetShown(view->E_BgImage(), true);
    } else {
        // Without a warehouse grid the card lets its sprites go and shows the "not equipped"
        // background in place of the framed one.
        Unload(self);
        SetText(view->E_BoostText(), "");
        SetShown(view->E_NotEquipBgImage(), true);
        SetShown(view->E_BgImage(), false);
    }
}

// Loads weapon, soldier and frame one after the other. The wanted paths are stored on the card
// before the first await, so a later call replaces them and the earlier one notices. If a card
// still loading icon A is refreshed to icon B, the second call stores B; the first wakes, finds B
// where it expects A, and stops before showing the image.
CoTask<> ESGridSystem::Load(Ref<ESGrid> self, Ref<WareHouseGrid> wareHouseGrid) {
    const DocForgingItem* item = WareHouseGridSystem::GetDocForgingItem(wareHouseGrid.get());
    if (!item) co_return;
    // The paths are copied into locals because they are compared again after the awaits.
    std::string icon = item->BattleGridIcon;
    std::string unitIcon;
    if (const DocBattleUnit* unit = GameTables().TbBattleUnit.GetOrDefault(item->BattleUnitId))
        unitIcon = unit->IconPath;
    std::string frame = item->DecorativeFrame;
    // Only a path that changes is released; an unchanged one stays held by the card.
    if (self->spritePath != icon) ReleaseSprite(self.get(), self->spritePath);
    if (self->unitIconPath != unitIcon) ReleaseSprite(self.get(), self->unitIconPath);
    if (self->framePath != frame) ReleaseSprite(self.get(), self->framePath);
    self->spritePath = icon;
    self->unitIconPath = unitIcon;
    self->framePath = frame;
    Scene* scene = SceneOf(self.get());
    ESGridViewComponent* view = self->View();
    if (!scene || !view) co_return;
    eng::Ref<eng::Image> weapon = view->E_WeaponImage();
    co_await UIHelper::LoadSprite(weapon.Get(), scene, self->Id, icon);
    if (self->IsDisposed() || self->spritePath != icon) co_return;
    // Unload hides this image, so it is shown again only once its sprite has been loaded.
    SetShown(weapon.Get(), true);
    // The view is read again after each await, as it may have gone in the meantime.
    eng::Ref<eng::Image> soldier = self->View() ? self->View()->E_SlimeSoldierImage() : nullptr;
    co_await UIHelper::LoadSprite(soldier.Get(), scene, self->Id, unitIcon);
    if (self->IsDisposed() || self->unitIconPath != unitIcon) co_return;
    SetShown(soldier.Get(), true);
    eng::Ref<eng::Image> bg = self->View() ? self->View()->E_BgImage() : nullptr;
    co_await UIHelper::LoadSprite(bg.Get(), scene, self->Id, frame);
}

void ESGridSystem::Unload(ESGrid* self) {
    if (!self) return;
    ESGridViewComponent* view = self->View();
    ReleaseSprite(self, self->spritePath);
    // Unload also runs when the card is destroyed, and the view's nodes may be gone by then, hence
    // the uiTransform test. The frame image is not hidden here; Refresh does that.
    if (view && view->uiTransform) SetShown(view->E_WeaponImage(), false);
    ReleaseSprite(self, self->unitIconPath);
    if (view && view->uiTransform) SetShown(view->E_SlimeSoldierImage(), false);
    ReleaseSprite(self, self->framePath);
}

void ESGridSystem::SetBattlePowerActive(ESGrid* self, bool active) {
    if (ESGridViewComponent* view = self ? self->View() : nullptr) SetShown(view->E_BoostBgImage(), active);
}

// --- the "+1" --------------------------------------------------------------------------------------------

CoTask<> ESWeaponAddCountSystem::Show(Ref<ESWeaponAddCount> self, int32_t count,
                                      std::shared_ptr<CoCancellationToken> token) {
    // The task lasts as long as the pop-up should be seen, and the caller removes the widget when
    // it ends.
    ESWeaponAddCountViewComponent* view = self->View();
    eng::Node* node = view ? view->uiTransform.Get() : nullptr;
    if (!node) co_return;
    // An earlier run leaves the node at y 150 and the text at alpha 0, so both are set back before
    // the tweens start.
    node->SetLocalPosition({0.0f, 0.0f, 0.0f});
    eng::Text* text = view->E_CountText();
    SetText(text, CsFormat("+{0}", count));
    eng::PunchScale(*node, {0.6f, 0.6f, 0.6f}, 0.4f, 3, 1.0f);
    eng::TweenLocalPositionAxis(*node, eng::Axis::Y, 150.0f, 1.5f);
    if (text) {
        text->color.a = 1.0f;
        eng::TweenAlpha(*text, 0.0f, 1.5f);
    }
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance.get();
    // Without a scaled timer there is nothing to wait on: the task ends at once and the caller
    // takes the pop-up away immediately.
    if (!timeScale || timeScale->IsDisposed() || !timeScale->ScaleTimerComponent) co_return;
    Ref<ScaleTimerComponent> scaled = timeScale->ScaleTimerComponent;
    // 1500 ms matches the 1.5 seconds of the rise and the fade; change them together.
    co_await scaled->WaitAsync(1500, std::move(token));
}

// --- a cell ----------------------------------------------------------------------------------------------

void ESWarGridSystem::RegisterUIEvent(ESWarGrid* self) {
    ESWarGridViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (ESAdButton* ad = view->ES_AdButtonBattleField())
        ESAdButtonSystem::AddListener(ad, WhileAlive(self, &OnAdUnlock));
    if (eng::Button* get = view->E_GetBtnButton()) get->onClick.AddListener(WhileAlive(self, &OnUnlock));
    if (ESMoneyButton2* money = view->ES_MoneyButton2BattleField())
        ESMoneyButton2System::AddListener(money, WhileAlive(self, &OnMoneyUnlock));
}

void ESWarGridSystem::RegisterGridUIEvent(ESWarGrid* self, std::function<void(BattleGrid*)> action) {
    ESWarGridViewComponent* view = self ? self->View() : nullptr;
    ESGrid* card = view ? view->ES_Grid() : nullptr;
    eng::Button* tap = card && card->View() ? card->View()->E_BgButton() : nullptr;
    if (!tap) return;
    // Earlier tap listeners go first, so the card has one tap action, the last one registered.
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener(WhileAlive(self, [action = std::move(action)](ESWarGrid* cell) {
        // The action gets null when the cell has no live grid, so it must accept that.
        if (action) action(GridOf(cell));
        // The view is read after the action has run, since the action may have changed or closed
        // the cell.
        if (ESWarGridViewComponent* v = cell->View())
            if (ESGuideFinger* finger = v->ES_GuideFinger()) ESGuideFingerSystem::HideWindow(finger);
    }));
}

void ESWarGridSystem::ShowWindow(ESWarGrid* self, Entity* contextData) {
    // A context that is not a BattleGrid leaves the earlier binding in place.
    if (auto* grid = dynamic_cast<BattleGrid*>(contextData)) self->data = grid;
    // Comes before Refresh, which sets an empty grid's bar to 0; the other way round the bar would
    // take the progress counts again.
    InitProgress(self);
    Refresh(self);
}

void ESWarGridSystem::InitProgress(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    ESProgress* bar = grid && self->View() ? self->View()->ES_Progress() : nullptr;
    auto* progress = bar ? grid->GetComponent<BattleGridCountProgress>() : nullptr;
    if (!progress) return;
    // The timer type is the one ESProgressTimer listens to, and the cell is passed as the entity
    // that timer receives.
    ESProgressSystem::Init(bar, static_cast<float>(progress->currentCount),
                           static_cast<float>(progress->needCount), TimerInvokeType::ESGridProgressAdd, self);
}

// Redraws the whole cell from its grid and leaves the cell as it is when no grid is bound. The
// battlefield and warehouse helpers build on it and afterwards set the count, power and bar
// visibility.
void ESWarGridSystem::Refresh(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    ESWarGridViewComponent* view = grid ? self->View() : nullptr;
    if (!view) return;
    Scene* scene = SceneOf(self);
    auto* grids = grid->GetParent<BattleGridComponent>();
    if (!grid->isUnlock) {
        auto* gate = grid->GetComponent<FeatureComponent>();
        const bool gateLocked = gate && !gate->unlock;
        // A locked grid is hidden while its feature gate is locked or IsPreUnlock does not yet
        // hold for it. A grid without a gate component passes the first test, and one without a
        // BattleGridComponent parent passes the second.
        if (gateLocked || (grids && !BattleGridComponentSystem::IsPreUnlock(grids, grid->configId))) {
            SetShown(view->uiTransform.Get(), false);
            return;
        }
    }
    SetShown(view->uiTransform.Get(), true);
    const bool empty = BattleGridSystem::IsEmpty(grid);
    // An empty grid's bar stays at 0: its target goes too, or the bar would ease back to the old progress.
    if (empty)
        if (ESProgress* bar = view->ES_Progress()) {
            ESProgressSystem::SetTarget(bar, 0.0f, bar->max);
            ESProgressSystem::ResetCurrent(bar);
        }
    SetShown(view->EG_LockRectTransform(), !grid->isUnlock);
    SetShown(view->EG_UnlockRectTransform(), grid->isUnlock);
    if (grid->isUnlock) {
        // A grid holding 3 of at most 10 reads "3/10"; an empty grid shows no text rather than a
        // zero.
        SetText(view->E_QuantityText(), empty
                                            ? std::string()
                                            : CsFormat("{0}/{1}", grid->currentCount,
                                                       BattleGridHelper::GetMaxCount(scene, grid->configId)));
    } else {
        const DocBattleGrid& row = BattleGridSystem::DocData(grid);
        ESAdButton* ad = view->ES_AdButtonBattleField();
        ESMoneyButton2* money = view->ES_MoneyButton2BattleField();
        ESMoneyGrayButton2* gray = view->ES_MoneyGrayButton2BattleField();
        // Exactly one of the four ends up true. A manual-free row gives the free button; an ad row
        // gives the ad button, or the free one once ads are removed; any other row gives the money
        // button when it can be paid, else the gray one.
        bool showAd = false, showFree = false, showMoney = false, showGray = false;
        if (row.IsManualFree) {
            showFree = true;
        } else {
            if (row.IsAD) {
                auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
                // Without an AdComponent the ads count as not removed, so the ad button shows.
                const bool removed = ads && ads->isRemoveAll;
                showAd = !removed;
                showFree = removed;
            } else {
                const bool canPay = BattleGridSystem::CanUnlockByMoney(grid);
                showMoney = canPay;
                showGray = !canPay;
            }
            // The price is written to both money buttons, whichever of them is shown, so they
            // agree when the player's means change.
            const double cost = BattleGridSystem::GetMoneyCost(grid);
            if (money) ESMoneyButton2System::SetText(money, cost);
            if (gray) ESMoneyGrayButton2System::SetText(gray, cost);
        }
        if (ad) ESAdButtonSystem::SetActive(ad, showAd);
        SetShown(view->E_GetBtnButton(), showFree);
        if (money) ESMoneyButton2System::SetActive(money, showMoney);
        if (gray) ESMoneyGrayButton2System::SetActive(gray, showGray);
    }
    // The card shows the warehouse grid found under this grid's configId; if none is found, it
    // turns to its "not equipped" look.
    if (ESGrid* card = view->ES_Grid())
        ESGridSystem::Refresh(card, BattleGridHelper::GetWareHouseGrid(scene, grid->configId));
    RefreshUnlockGuideFinger(self);
}

void ESWarGridSystem::RefreshUnlockGuideFinger(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    ESGuideFinger* finger = grid && self->View() ? self->View()->ES_GuideFinger() : nullptr;
    if (!finger) return;
    auto* grids = grid->GetParent<BattleGridComponent>();
    const bool done = grids && grids->hasManualDoUnlock;
    // The finger points at a grid that can be unlocked now, by money or by hand, and stays away
    // for good once hasManualDoUnlock is set on the parent.
    if (done || (!BattleGridSystem::CanUnlockByMoney(grid) && !BattleGridSystem::CanManualUnlock(grid))) {
        ESGuideFingerSystem::HideWindow(finger);
    } else {
        ESGuideFingerSystem::ShowWindow(finger);
    }
}

void ESWarGridSystem::OnAdUnlock(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    if (!grid || grid->isUnlock) return;
    // The reward callback runs after the ad, when cell and grid may both be gone, so it holds
    // references and checks them. It unlocks the grid the ad was started for, even if the cell has
    // been bound to another one since.
    Ref<ESWarGrid> cell = self;
    Ref<BattleGrid> held = grid;
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneOf(self)), AdType::BattleGridUnlockReward,
        [cell, held] {
            if (cell->IsDisposed() || !cell->View() || cell->View()->IsDisposed() || held->IsDisposed())
                return;
            if (BattleGridSystem::UnlockByAd(held.get())) Refresh(cell.get());
        },
        nullptr, true);
}

// Serves the free button, both for manual-free rows and for ad rows once ads are removed. A
// refused unlock leaves the cell as drawn.
void ESWarGridSystem::OnUnlock(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    if (grid && BattleGridSystem::DoUnlock(grid)) Refresh(self);
}

void ESWarGridSystem::OnMoneyUnlock(ESWarGrid* self) {
    BattleGrid* grid = GridOf(self);
    // The redraw happens only when the payment went through; otherwise the cell keeps its buttons.
    if (grid && BattleGridSystem::UnlockByMoney(grid)) Refresh(self);
}

// Switches the count's background node. ShowAddTip hangs the "+1" under this same node, so hiding
// it hides a running pop-up as well.
void ESWarGridSystem::SetCountActive(ESWarGrid* self, bool active) {
    if (ESWarGridViewComponent* view = self ? self->View() : nullptr)
        SetShown(view->E_QuantityBgImage(), active);
}

void ESWarGridSystem::SetBattlePowerActive(ESWarGrid* self, bool active) {
    ESWarGridViewComponent* view = self ? self->View() : nullptr;
    if (ESGrid* card = view ? view->ES_Grid() : nullptr) ESGridSystem::SetBattlePowerActive(card, active);
}

void ESWarGridSystem::AddProgressInfo(ESWarGrid* self, const std::vector<ProgressAddInfo>& addInfos) {
    ESWarGridViewComponent* view = self ? self->View() : nullptr;
    // Only hands the additions to the bar; the movement itself comes from the timer set up in
    // InitProgress.
    if (ESProgress* bar = view ? view->ES_Progress() : nullptr)
        ESProgressSystem::AddProgressInfo(bar, addInfos);
}

void ESWarGridSystem::HideWindow(ESWarGrid* self) {
    // Unbinds the grid, after which GridOf gives none and later presses or redraws of this cell do
    // nothing.
    self->data = nullptr;
    ESWarGridViewComponent* view = self->View();
    if (ESGrid* card = view ? view->ES_Grid() : nullptr) ESGridSystem::HideWindow(card);
}

// --- the bar ---------------------------------------------------------------------------------------------

void ESBattleGridsSystem::RegisterUIEvent(ESBattleGrids* self) {
    ESBattleGridsViewComponent* view = self->View();
    if (!view) return;
    // Cleared first, so that a repeated call does not list a cell twice.
    self->esWarGridList.clear();
    for (ESWarGrid* cell :
         {view->ESWareHouseWarGrid1(), view->ESWareHouseWarGrid2(), view->ESWareHouseWarGrid3(),
          view->ESWareHouseWarGrid4(), view->ESWareHouseWarGrid5()}) {
        // A missing cell is skipped, which makes the list shorter and moves the following cells up
        // one place.
        if (!cell) continue;
        self->esWarGridList.emplace_back(cell);
        ESWarGridSystem::RegisterUIEvent(cell);
    }
}

// Pairs grids and cells by position and indexes the cells by grid id. A context that is not a
// BattleGridComponent changes nothing.
void ESBattleGridsSystem::ShowWindow(ESBattleGrids* self, Entity* contextData) {
    auto* grids = dynamic_cast<BattleGridComponent*>(contextData);
    if (!grids) return;
    self->esWarGridDict.Clear();
    size_t i = 0;
    for (auto& [id, grid] : grids->battleGridDict) {
        // Grids beyond the number of cells are not shown: with seven grids and five cells, the
        // last two are left out.
        if (i >= self->esWarGridList.size()) break;
        ESWarGrid* cell = self->esWarGridList[i++].get();
        ESWarGridSystem::ShowWindow(cell, grid.get());
        self->esWarGridDict.Add(id, cell);
    }
}

// Gives null for an id that has no cell and for a disposed cell; the refresh functions accept that
// null.
ESWarGrid* ESBattleGridsSystem::Get(ESBattleGrids* self, int32_t configId) {
    const Ref<ESWarGrid>* cell = self->esWarGridDict.Find(configId);
    return cell && *cell && !(*cell)->IsDisposed() ? cell->get() : nullptr;
}

// Returns the first filled cell in the order of the dictionary, or null when all are empty.
ESWarGrid* ESBattleGridsSystem::GetNotEmpty(ESBattleGrids* self) {
    for (auto& [id, cell] : self->esWarGridDict) {
        BattleGrid* grid = GridOf(cell.get());
        if (grid && !BattleGridSystem::IsEmpty(grid)) return cell.get();
    }
    return nullptr;
}

void ESBattleGridsSystem::HideWindow(ESBattleGrids* self) {
    // Walks the list rather than the dictionary, so cells that got no grid are closed too. The
    // dictionary keeps its entries until the next ShowWindow, but its cells are then unbound.
    for (Ref<ESWarGrid>& cell : self->esWarGridList)
        if (cell && !cell->IsDisposed()) ESWarGridSystem::HideWindow(cell.get());
}

namespace {

void RefreshCellInBattleField(ESWarGrid* cell) {
    BattleGrid* grid = GridOf(cell);
    ESWarGridViewComponent* view = grid ? cell->View() : nullptr;
    if (!view) return;
    // On the battlefield an empty grid takes no place at all, while the warehouse form below still
    // draws it.
    if (BattleGridSystem::IsEmpty(grid)) {
        SetShown(view->uiTransform.Get(), false);
        return;
    }
    // Shown before Refresh, because Refresh may hide the cell again when its grid is locked.
    SetShown(view->uiTransform.Get(), true);
    ESWarGridSystem::Refresh(cell);
    ESWarGridSystem::SetBattlePowerActive(cell, true);
    ESWarGridSystem::SetCountActive(cell, true);
    if (ESProgress* bar = view->ES_Progress()) ESProgressSystem::SetActive(bar, true);
}

void RefreshCellInWareHouse(ESWarGrid* cell) {
    ESWarGridViewComponent* view = GridOf(cell) ? cell->View() : nullptr;
    if (!view) return;
    ESWarGridSystem::Refresh(cell);
    ESWarGridSystem::SetBattlePowerActive(cell, true);
    // The warehouse form keeps the attack value but drops the count and the fill bar; the
    // battlefield form shows all three.
    ESWarGridSystem::SetCountActive(cell, false);
    if (ESProgress* bar = view->ES_Progress()) ESProgressSystem::SetActive(bar, false);
}

}  // namespace

void ESBattleGridsHelper::RefreshInBattleField(ESBattleGrids* self) {
    for (auto& [id, cell] : self->esWarGridDict) RefreshCellInBattleField(cell.get());
}

void ESBattleGridsHelper::RefreshInBattleField(ESBattleGrids* self, int32_t configId) {
    // An id without a cell is ignored, since Get returns null for it.
    RefreshCellInBattleField(ESBattleGridsSystem::Get(self, configId));
}

void ESBattleGridsHelper::RefreshInWareHouse(ESBattleGrids* self) {
    for (auto& [id, cell] : self->esWarGridDict) RefreshCellInWareHouse(cell.get());
}

void ESBattleGridsHelper::RefreshInWareHouse(ESBattleGrids* self, int32_t configId) {
    RefreshCellInWareHouse(ESBattleGridsSystem::Get(self, configId));
}

CoTask<> ESBattleGridsHelper::ShowAddTip(Scene* scene, Ref<ESWarGrid> cell) {
    if (!scene || !cell || cell->IsDisposed() || !cell->View()) co_return;
    auto* cache = scene->GetComponent<ESCacheComponent>();
    eng::Image* parent = cell->View()->E_QuantityBgImage();
    if (!cache || !parent) {
        Log::Error("ShowAddTip: no widget cache or count background for the war grid's \"+1\".");
        co_return;
    }
    // The cache and the pop-up are held by reference, as both can be disposed during the awaits
    // below.
    Ref<ESCacheComponent> keep = cache;
    Ref<ESWeaponAddCount> popup;
    // The fill timer starts this task detached, with no caller to catch an exception, so a failed
    // creation is logged here.
    try {
        popup = co_await ESCacheComponentSystem::Create<ESWeaponAddCount, ESWeaponAddCountViewComponent>(
            cache, "ES_WeaponAddCount", &parent->GetNode());
    } catch (const std::exception& e) {
        Log::Error(std::string("ShowAddTip: ") + e.what());
        co_return;
    }
    if (!popup) {
        Log::Error("ShowAddTip: the widget cache gave no \"ES_WeaponAddCount\".");
        co_return;
    }
    // No token is passed, so the pop-up plays its full time even if the cell closes meanwhile.
    co_await ESWeaponAddCountSystem::Show(popup, 1, nullptr);
    if (keep->IsDisposed()) co_return;
    // The tweens are ended before the widget is handed back, or they could go on moving a node
    // that is no longer this pop-up's.
    if (ESWeaponAddCountViewComponent* view = popup->IsDisposed() ? nullptr : popup->View())
        if (eng::Node* node = view->uiTransform.Get()) eng::KillTweens(*node);
    ESCacheComponentSystem::Remove(keep.get(), popup->Id);
}

}  // namespace forge
