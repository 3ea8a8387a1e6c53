/*
 * Builds the floors of a world's production lines and keeps each one in step with its model. The
 * list loads all floors together; each floor creates its object, then its conveyor, forging
 * tables, countdown panel and lock sign, and last picks a state from the model: unlocked, counting
 * down or locked. Clicks go to the model first, and the view follows from the model's fields or
 * from the unlock event handled at the end. Loading suspends many times, so the code holds Refs
 * and checks for disposal before it goes on. Changes of money, diamonds, ad state or tables only
 * refresh what is already built.
 */
#include "game/views/ProductionLineViews.h"

#include <string>
#include <vector>

#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/ProductionLineEvents.h"
#include "game/model/TimeFormat.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/views/ConveyorViewComponent.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "ui/widgets/ESGuideFinger.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "platform/services/Services.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/UIFindHelper.h"
#include "ui/widgets/UIUnlockButtonTemplate.h"

namespace forge {

using Lines = ProductionLineComponentViewComponentSystem;
using Floor = ProductionLineViewComponentSystem;
using CostTime = ProductionLineCostTimeViewComponentSystem;

FORGE_USED_ADDRESS(kLineGuideFinger, "首个锻造台可升级引导");

FORGE_WIDGET_VIEW(ESProductionLineUnlockInfoViewComponent);
FORGE_TEMPLATE_VIEW(ESProductionLineUnlockInfoViewComponent, "生产线等待时间解锁信息");

namespace {

// The config rows hold float3, while nodes are placed with eng::Vec3.
eng::Vec3 ToVec(const float3& v) { return {v.x, v.y, v.z}; }

}  // namespace

// Takes null and then gives null, so the result of a lookup can be passed straight in. It is also
// null for a line whose view has not been added yet, and callers must test for that.
ProductionLineViewComponent* ProductionLineViewComponentSystem::Of(ProductionLine* line) {
    return line ? line->GetComponent<ProductionLineViewComponent>() : nullptr;
}

// --- list ------------------------------------------------------------------------------------------------

CoTask<> ProductionLineComponentViewComponentSystem::Load(ProductionLineComponentViewComponent* self, eng::Node* anchor) {
    // The Ref is used instead of self after each wait, because the view can be disposed while the
    // coroutine is suspended.
    Ref<ProductionLineComponentViewComponent> keep = self;
    auto* lines = self->GetParent<ProductionLineComponent>();
    if (!lines) co_return;
    const eng::Vec3 spacing = ToVec(UniversalConfigTable().ProductionLineSpacing());
    eng::Vec3 offset{};
    std::vector<CoTask<>> loads;
    // Each floor gets the offset reached so far and the next one lies a spacing further, in the
    // order the dictionary is walked, not by config id. With a spacing of (0, 10, 0) the first
    // three floors get 0, 10 and 20 in y.
    for (auto& [id, line] : lines->childWithConfigIdDict) {
        loads.push_back(LoadChildView(keep, anchor, line, offset));
        offset = offset + spacing;
    }
    // The floors are awaited as a group, so one slow floor does not hold up the building of the
    // others, but nothing below runs until the last has ended.
    co_await CoTaskHelper::WaitAll(loads);
    if (keep->IsDisposed()) co_return;
    // Must come after all loads: a locked floor hides its whole object at the end of its own Load,
    // which would undo an earlier showing. This brings back the one locked floor the player may
    // work towards.
    ShowNextToUnlockChild(keep);
}

CoTask<> ProductionLineComponentViewComponentSystem::LoadChildView(ProductionLineComponentViewComponent* self,
                                                                   eng::Node* anchor, ProductionLine* line,
                                                                   eng::Vec3 offset) {
    (void)self;
    // The view is a component of the line itself, which is how Floor::Of finds it later.
    Ref<ProductionLineViewComponent> view = line->AddComponent<ProductionLineViewComponent>();
    CoTask<> load = Floor::Load(view, anchor, offset);
    co_await load;
}

// Touches unlocked lines only. A locked floor keeps its present state here; the next one to unlock
// is brought up by ShowNextToUnlockChild.
void ProductionLineComponentViewComponentSystem::Show(ProductionLineComponentViewComponent* self) {
    auto* lines = self->GetParent<ProductionLineComponent>();
    if (!lines) return;
    for (auto& [id, line] : lines->childWithConfigIdDictIsUnlock) {
        if (ProductionLineViewComponent* floor = Floor::Of(line)) Floor::Show(floor);
    }
}

// When the model names no next line, Floor::Of passes the null on and nothing is shown.
void ProductionLineComponentViewComponentSystem::ShowNextToUnlockChild(ProductionLineComponentViewComponent* self) {
    auto* lines = self->GetParent<ProductionLineComponent>();
    ProductionLine* next = lines ? ProductionLineComponentSystem::GetNextToUnlockChild(lines) : nullptr;
    if (ProductionLineViewComponent* floor = Floor::Of(next)) Floor::Show(floor);
}

// Covers every line, hidden and locked ones too. It renews prices and buttons but does not change
// which floors are visible.
void ProductionLineComponentViewComponentSystem::Refresh(ProductionLineComponentViewComponent* self) {
    auto* lines = self->GetParent<ProductionLineComponent>();
    if (!lines) return;
    for (auto& [id, line] : lines->childWithConfigIdDict) {
        if (ProductionLineViewComponent* floor = Floor::Of(line)) Floor::RefreshView(floor);
    }
}

namespace {

void StartOrStop(ProductionLineComponentViewComponent* self, bool start) {
    auto* lines = self->GetParent<ProductionLineComponent>();
    if (!lines) return;
    // The unlocked lines are copied out first, so the dictionary is not being walked while Start
    // or Stop runs code of the tables.
    std::vector<Ref<ProductionLine>> unlocked;
    for (auto& [id, line] : lines->childWithConfigIdDictIsUnlock) unlocked.push_back(line);
    for (Ref<ProductionLine>& line : unlocked) {
        auto* tables = line->GetComponent<ForgingTableComponent>();
        auto* list = tables ? tables->GetComponent<ForgingTableComponentViewComponent>() : nullptr;
        // A line has no table list until its floor's Load has added one; such a line is skipped
        // and not started later from here.
        if (!list) continue;
        if (start) ForgingTableComponentViewComponentSystem::Start(list);
        else ForgingTableComponentViewComponentSystem::Stop(list);
    }
}

}  // namespace

void ProductionLineComponentViewComponentSystem::Start(ProductionLineComponentViewComponent* self) { StartOrStop(self, true); }
void ProductionLineComponentViewComponentSystem::Stop(ProductionLineComponentViewComponent* self) { StartOrStop(self, false); }

// --- one floor -------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(ProductionLineViewComponentDestroySystem, ProductionLineViewComponent) {
    ViewServices::ReleaseSprite(self, self->Id, kUnlockSpriteAffordable);
    ViewServices::ReleaseSprite(self, self->Id, kUnlockSpriteLocked);
    ViewServices::ReleaseInstance(self, self->guideFingerObj);
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
    self->esGuideFinger = nullptr;
}

// The order of the steps matters: the table list is added before LoadUnlockInfo looks it up, and
// conveyor, panel and sign exist before a state is chosen, because the Show and Hide methods skip
// parts they do not find. Without a floor object nothing further is added.
CoTask<> ProductionLineViewComponentSystem::Load(ProductionLineViewComponent* self, eng::Node* parent, eng::Vec3 offset) {
    Ref<ProductionLineViewComponent> keep = self;
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(keep, kProductionLineTemplate, parent);
    if (!made) co_return;
    eng::Node* obj = made.Get();
    keep->templateObjTransform = obj;
    // The offset is added to the position the object has after creation, so the template's own
    // placement is kept. An object created at y = 2 with an offset of 10 ends at y = 12.
    obj->SetPosition(obj->Position() + offset);
    keep->forgingTableStartPoint = UIFindHelper::FindDeepChild(obj, "锻造台起始位置");
    keep->unLockInfoTransform = UIFindHelper::FindDeepChild(obj, "解锁信息位置");
    keep->transportConveyorPoint = UIFindHelper::FindDeepChild(obj, "运输传送带位置");

    Ref<ProductionLine> line = keep->ModelEntity();
    if (!line) co_return;
    // Only the empty list is added here; LoadUnlockInfo fills it with tables further down.
    if (auto* tables = line->GetComponent<ForgingTableComponent>()) tables->AddComponent<ForgingTableComponentViewComponent>();
    Ref<ConveyorViewComponent> conveyor = keep->AddComponent<ConveyorViewComponent>();
    co_await ConveyorViewComponentSystem::Load(conveyor, keep->transportConveyorPoint.Get(),
                                               ProductionLineSystem::DocData(line).TransportConveyorTemplatePath);
    if (keep->IsDisposed()) co_return;
    co_await LoadUnlockInfo(keep);
    if (keep->IsDisposed()) co_return;
    // The panel's Load leaves it hidden, so only the countdown case below has to switch it on.
    Ref<ProductionLineCostTimeViewComponent> panel = keep->AddComponent<ProductionLineCostTimeViewComponent>();
    co_await CostTime::Load(panel, keep->templateObjTransform.Get());
    if (keep->IsDisposed()) co_return;
    co_await LoadLockInfo(keep);
    // The line is checked as well as the view, since its fields are read next and it too may have
    // gone during the waits.
    if (keep->IsDisposed() || line->IsDisposed()) co_return;
    // An unlocked line wins over a timer, and a line with neither shows its lock sign. The timer
    // case hides the tables itself because ShowCostTimeInfo only deals with the sign and the
    // panel.
    if (line->isUnlock) {
        ShowUnlockInfo(keep);
    } else if (ProductionLineSystem::CheckUnlockTimer(line)) {
        HideUnlockInfo(keep);
        ShowCostTimeInfo(keep);
    } else {
        ShowLockInfo(keep);
    }
    // The state is already set at this point, so the floor does not wait for its decoration.
    eng::Node* decoration = UIFindHelper::FindDeepChild(keep->templateObjTransform.Get(), "地板技能树位置");
    // The ground decoration goes with the floor object.
    co_await ViewServices::Instantiate(keep, ProductionLineSystem::DocData(line).GrounSkillTreeTemplatePath, decoration);
}

// Fills the list that Load added. A line without a ForgingTableComponent has no such list, and the
// method then ends without loading anything.
CoTask<> ProductionLineViewComponentSystem::LoadUnlockInfo(ProductionLineViewComponent* self) {
    Ref<ProductionLineViewComponent> keep = self;
    ProductionLine* line = keep->ModelEntity();
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    Ref<ForgingTableComponentViewComponent> list = tables ? tables->GetComponent<ForgingTableComponentViewComponent>() : nullptr;
    if (!list) co_return;
    const DocProductionLine& row = ProductionLineSystem::DocData(line);
    co_await ForgingTableComponentViewComponentSystem::Load(list, keep->forgingTableStartPoint.Get(),
                                                            ToVec(row.ForgingTableStartPointOffset), ToVec(row.ForgingTableSpacing));
}

// Loads the sign with both button sprites, writes the price, connects the button and then adds the
// guide finger, which needs the finished button as its parent.
CoTask<> ProductionLineViewComponentSystem::LoadLockInfo(ProductionLineViewComponent* self) {
    Ref<ProductionLineViewComponent> keep = self;
    Ref<UIUnlockButtonTemplate> sign = keep->AddComponent<UIUnlockButtonTemplate>();
    co_await UIUnlockButtonTemplateSystem::Load(sign, ViewServices::MainCamera(keep.get()), kProductionLineLockInfo,
                                                keep->unLockInfoTransform.Get(), kUnlockSpriteAffordable, kUnlockSpriteLocked);
    if (keep->IsDisposed() || sign->IsDisposed()) co_return;
    RefreshLockInfo(keep);
    if (eng::Button* button = sign->UnlockBtn()) {
        // Earlier listeners are dropped so that the button ends with exactly one, and one click
        // asks for one unlock.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(WhileAlive(keep.get(), [](ProductionLineViewComponent* view) { Unlock(view); }));
    }
    co_await LoadGuideFinger(keep);
}

// Only the line with configId 2 gets a finger, and only one. A call that finds a finger already
// set, or no button to hang it on, does nothing.
CoTask<> ProductionLineViewComponentSystem::LoadGuideFinger(ProductionLineViewComponent* self) {
    Ref<ProductionLineViewComponent> keep = self;
    ProductionLine* line = keep->ModelEntity();
    auto* sign = keep->GetComponent<UIUnlockButtonTemplate>();
    if (!line || line->configId != 2 || keep->esGuideFinger || !sign || !sign->UnlockBtn()) co_return;
    eng::Ref<eng::Node> finger = co_await ViewServices::Instantiate(keep, kLineGuideFinger, &sign->UnlockBtn()->GetNode());
    // The finger is tested again because another call may have set one during the wait. The object
    // just made is then handed back, so no second finger stays on the button.
    if (!finger || keep->esGuideFinger) {
        ViewServices::ReleaseInstance(keep.get(), finger);
        co_return;
    }
    // The sign is looked up anew, since the pointer taken before the wait may no longer be valid.
    if (auto* signNow = keep->GetComponent<UIUnlockButtonTemplate>(); signNow && signNow->UnlockBtn())
        ESGuideFingerSystem::FitUnderButton(finger.Get(), signNow->UnlockBtn()->GetNode());
    keep->guideFingerObj = finger;
    keep->esGuideFinger = ESGuideFingerSystem::AddTo(keep, finger.Get());
    // Shown from here on only while the line can be bought.
    RefreshGuideFinger(keep.get());
}

void ProductionLineViewComponentSystem::RefreshGuideFinger(ProductionLineViewComponent* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    ProductionLine* line = self->ModelEntity();
    if (line && line->configId == 2 && !line->isUnlock && ProductionLineSystem::CanUnlock(line))
        ESGuideFingerSystem::ShowWindow(finger);
    else
        ESGuideFingerSystem::HideWindow(finger);
}

// A cost of exactly 0 shows the text for a free unlock instead of a formatted 0. Nothing is
// written while the sign has not been added.
void ProductionLineViewComponentSystem::RefreshLockInfo(ProductionLineViewComponent* self) {
    auto* sign = self->GetComponent<UIUnlockButtonTemplate>();
    ProductionLine* line = self->ModelEntity();
    if (!sign || !line) return;
    const double cost = ProductionLineSystem::GetUnlockCost(line);
    UIUnlockButtonTemplateSystem::SetUnlockCostTest(
        sign, cost != 0 ? TextFieldHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(cost, 1000))
                        : L10NHelper::GetValue(kFreeUnlockKey));
}

// Each part is looked up by itself, so a call during loading renews the parts that exist and skips
// the rest.
void ProductionLineViewComponentSystem::RefreshView(ProductionLineViewComponent* self) {
    ProductionLine* line = self->ModelEntity();
    if (!line) return;
    RefreshLockInfo(self);
    if (auto* sign = self->GetComponent<UIUnlockButtonTemplate>())
        UIUnlockButtonTemplateSystem::RefreshView(sign, !ProductionLineSystem::IsPreUnlock(line), ProductionLineSystem::CanUnlock(line));
    // Runs detached because the button may have to wait for its sprite, while the rest of the
    // refresh should not.
    if (auto* panel = self->GetComponent<ProductionLineCostTimeViewComponent>()) CostTime::RefreshButton(panel).StartDetached();
    RefreshGuideFinger(self);
}

// Showing always refreshes as well, so a floor that was hidden while money or tables changed comes
// up with current prices and buttons.
void ProductionLineViewComponentSystem::Show(ProductionLineViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(true);
    RefreshView(self);
}

void ProductionLineViewComponentSystem::Hide(ProductionLineViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(false);
}

// Switches the floor to its unlocked state. It is reached from the end of Load, from the sign's
// button and from the unlock event, so it must not rely on which state the floor was in before: it
// hides both the sign and the panel.
void ProductionLineViewComponentSystem::ShowUnlockInfo(ProductionLineViewComponent* self) {
    HideLockInfo(self);
    if (auto* panel = self->GetComponent<ProductionLineCostTimeViewComponent>()) CostTime::Hide(panel);
    if (eng::Node* tables = self->forgingTableStartPoint.Get()) tables->SetActive(true);
    ProductionLine* line = self->ModelEntity();
    if (line) {
        const int32_t preId = ProductionLineSystem::DocData(line).PreId;
        auto* lines = line->GetParent<ProductionLineComponent>();
        ProductionLine* pre = lines && preId != 0 ? ProductionLineComponentSystem::GetChildFromDict(lines, preId) : nullptr;
        if (ConveyorViewComponent* below = ConveyorViewComponentSystem::Of(pre)) ConveyorViewComponentSystem::CloseCollider(below);
    }
    // The floor first: its conveyor's belts lie under it and take their speed only once they are active.
    Show(self);
    if (auto* conveyor = self->GetComponent<ConveyorViewComponent>())
        ConveyorViewComponentSystem::Show(conveyor);
}

// The sign is switched on, but the whole floor object is switched off after it, so the sign is
// seen only once Show activates the floor. The countdown panel is not touched; its own Load has
// hidden it.
void ProductionLineViewComponentSystem::ShowLockInfo(ProductionLineViewComponent* self) {
    HideUnlockInfo(self);
    if (eng::Node* lock = self->unLockInfoTransform.Get()) lock->SetActive(true);
    if (auto* conveyor = self->GetComponent<ConveyorViewComponent>()) ConveyorViewComponentSystem::Hide(conveyor);
    Hide(self);
}

// Leaves the tables alone: on the way from Unlock they are already hidden by ShowLockInfo, and
// Load hides them before it calls this.
void ProductionLineViewComponentSystem::ShowCostTimeInfo(ProductionLineViewComponent* self) {
    HideLockInfo(self);
    if (auto* panel = self->GetComponent<ProductionLineCostTimeViewComponent>()) CostTime::Show(panel);
}

// Switches off the anchor, so the sign, its button and the guide finger below it disappear
// together.
void ProductionLineViewComponentSystem::HideLockInfo(ProductionLineViewComponent* self) {
    if (eng::Node* lock = self->unLockInfoTransform.Get()) lock->SetActive(false);
}

void ProductionLineViewComponentSystem::HideUnlockInfo(ProductionLineViewComponent* self) {
    if (eng::Node* tables = self->forgingTableStartPoint.Get()) tables->SetActive(false);
}

void ProductionLineViewComponentSystem::Unlock(ProductionLineViewComponent* self) {
    Ref<ProductionLineViewComponent> keep = self;
    // The sound belongs to the click, not to the purchase: it plays before the model is asked,
    // also when the unlock is then refused.
    if (AudioViewComponent* audio = AudioViewComponentSystem::Of(self))
        AudioViewComponentSystem::PlaySoundByDefault(audio, kSoundUpgrade).StartDetached();
    ProductionLine* line = keep->ModelEntity();
    // The model alone decides and changes the state. When it refuses, the floor stays as it is.
    if (!line || !ProductionLineSystem::Unlock(line)) return;
    // Model code has just run and may have led to the disposal of this view, so it is checked
    // before further use.
    if (keep->IsDisposed()) return;
    Scene* scene = SceneHelper::DomainScene(keep.get());
    if (auto* vibration = scene ? scene->GetComponent<VibrationViewComponent>() : nullptr) VibrationComponentSystem::Play(vibration);
    // A successful unlock either opens the line at once or starts its waiting time. With isUnlock
    // false and unlockCostTime at 60, the sign gives way to the countdown panel.
    if (line->isUnlock) ShowUnlockInfo(keep);
    else if (line->unlockCostTime > 0) ShowCostTimeInfo(keep);
}

// --- countdown panel -------------------------------------------------------------------------------------

ProductionLine* ProductionLineCostTimeViewComponent::ModelEntity() const {
    auto* floor = GetParent<ProductionLineViewComponent>();
    return floor ? floor->ModelEntity() : nullptr;
}

namespace {

// Null until Load has built the widget and again after destruction. Callers fetch it anew each
// time and test it.
ESProductionLineUnlockInfoViewComponent* PanelView(ProductionLineCostTimeViewComponent* self) {
    Entity* widget = self->esProductionLineUnlockInfo.get();
    return widget ? widget->GetComponent<ESProductionLineUnlockInfoViewComponent>() : nullptr;
}

void WriteGemPrice(ProductionLineCostTimeViewComponent* self) {
    ProductionLine* line = self->ModelEntity();
    ESProductionLineUnlockInfoViewComponent* view = PanelView(self);
    if (eng::Text* price = view && line ? view->E_GemValue() : nullptr) price->SetText(std::to_string(line->unlockCostGem));
}

}  // namespace

// Dropping the widget reference makes PanelView return null, so nothing reaches for the released
// object through it.
FORGE_DESTROY_SYSTEM(ProductionLineCostTimeViewComponentDestroySystem, ProductionLineCostTimeViewComponent) {
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
    self->esProductionLineUnlockInfo = nullptr;
}

FORGE_UPDATE_SYSTEM(ProductionLineCostTimeViewComponentUpdateSystem, ProductionLineCostTimeViewComponent) {
    // A hidden panel has nothing to count down: it leaves the frame queue until Show wakes it. Most floors'
    // panels stay hidden for good, and each would cost the pass a turn in every frame.
    if (!self->isShow) {
        // Show is the counterpart: it wakes the panel again. Without that call the rest time would
        // stay frozen.
        EventSystem::Instance()->Sleep(self);
        return;
    }
    CostTime::Tick(self);
}

// Builds the panel under its anchor in the floor object and connects both buttons. When no object
// is made, the panel has no widget, and later calls to Tick and RefreshButton find nothing to
// write to.
CoTask<> ProductionLineCostTimeViewComponentSystem::Load(ProductionLineCostTimeViewComponent* self, eng::Node* floorObj) {
    Ref<ProductionLineCostTimeViewComponent> keep = self;
    eng::Node* place = UIFindHelper::FindDeepChild(floorObj, "等待时间解锁位置");
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(keep, kProductionLineCostTimeTemplate, place);
    if (!made) co_return;
    keep->templateObjTransform = made;
    Ref<ESProductionLineUnlockInfo> widget = keep->AddChild<ESProductionLineUnlockInfo>();
    auto view = widget->AddComponent<ESProductionLineUnlockInfoViewComponent>(made.Get());
    keep->esProductionLineUnlockInfo = widget;
    ProductionLineCostTimeViewComponent* panel = keep.get();
    // Turns one of the static handlers into a click listener bound to this panel through
    // WhileAlive.
    auto on = [panel](void (*step)(ProductionLineCostTimeViewComponent*)) { return WhileAlive(panel, step); };
    if (eng::Button* ad = view->E_AdBtn()) {
        ad->onClick.RemoveAllListeners();
        ad->onClick.AddListener(on(&OnAd));
    }
    if (eng::Button* gem = view->E_GemBtn()) {
        gem->onClick.RemoveAllListeners();
        gem->onClick.AddListener(on(&OnGem));
    }
    // Hidden before the sprite is awaited, so the panel is not seen on a locked or unlocked floor
    // while the sprite loads.
    Hide(keep);
    co_await RefreshButton(keep);
}

void ProductionLineCostTimeViewComponentSystem::Show(ProductionLineCostTimeViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(true);
    // Set before Wake: an update that still finds the flag false would put the panel straight back
    // to sleep.
    self->isShow = true;
    if (EventSystem* events = EventSystem::Instance()) events->Wake(self);
    RefreshButton(self).StartDetached();
    WriteGemPrice(self);
}

// Only the flag is lowered here. The update system sees it on its next turn and takes the panel
// out of the frame queue.
void ProductionLineCostTimeViewComponentSystem::Hide(ProductionLineCostTimeViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(false);
    self->isShow = false;
}

// Only displays the time; the countdown itself is kept in the model. It stops writing once the
// line is unlocked or no time is left.
void ProductionLineCostTimeViewComponentSystem::Tick(ProductionLineCostTimeViewComponent* self) {
    if (!self->isShow) return;
    ProductionLine* line = self->ModelEntity();
    if (!line || line->isUnlock || !(line->unlockCostTime > 0)) return;
    ESProductionLineUnlockInfoViewComponent* view = PanelView(self);
    if (eng::Text* rest = view ? view->E_RestTime() : nullptr)
        rest->SetText(TimeFormat::HourMinuteSecondFormat(line->unlockCostTime));
    // Price and button are renewed only when this check returns true, so the sprite is not
    // requested again in every frame.
    if (ProductionLineSystem::CheckUnlockGemNumber(line)) {
        RefreshButton(self).StartDetached();
        WriteGemPrice(self);
    }
}

// Sets whether the ad button is visible and which sprite the gem button carries. It does nothing
// before the widget exists.
CoTask<> ProductionLineCostTimeViewComponentSystem::RefreshButton(ProductionLineCostTimeViewComponent* self) {
    Ref<ProductionLineCostTimeViewComponent> keep = self;
    ESProductionLineUnlockInfoViewComponent* view = PanelView(keep);
    ProductionLine* line = keep->ModelEntity();
    if (!view || !line) co_return;
    Scene* scene = SceneHelper::DomainScene(keep.get());
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    // Without an AdComponent the ad button stays visible; only isRemoveAll hides it.
    if (eng::Button* ad = view->E_AdBtn()) ad->GetNode().SetActive(!(ads && ads->isRemoveAll));
    const char* path = ProductionLineSystem::CanUnlockByGem(line) ? kUnlockSpriteAffordable : kUnlockSpriteLocked;
    // Held under the floor's id: the floor view releases both button sprites.
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(keep, keep->Id, path);
    if (!sprite || keep->IsDisposed()) co_return;
    // Widget and button are fetched again after the wait, since those found before it may have
    // been replaced or removed.
    view = PanelView(keep);
    eng::Button* gem = view ? view->E_GemBtn() : nullptr;
    if (auto* image = gem ? gem->Get<eng::Image>() : nullptr) image->sprite = std::move(sprite);
}

void ProductionLineCostTimeViewComponentSystem::OnAd(ProductionLineCostTimeViewComponent* self) {
    ProductionLine* line = self->ModelEntity();
    if (!line) return;
    // The callback keeps the id instead of a pointer, because the line may be disposed while the
    // ad plays. FindLive then finds nothing and the reward has no effect.
    const int64_t lineId = line->InstanceId();
    // The ad plays even with ads bought off: the button is hidden then.
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::Skip_unlocking_ad_rewards_for_production_line,
        [lineId] {
            if (auto* waiting = FindLive<ProductionLine>(lineId)) ProductionLineSystem::DoUnlock(waiting);
        },
        nullptr, false);
}

// Changes nothing in the view itself. The panel is hidden by ShowUnlockInfo, which runs for the
// unlock event.
void ProductionLineCostTimeViewComponentSystem::OnGem(ProductionLineCostTimeViewComponent* self) {
    if (ProductionLine* line = self->ModelEntity()) ProductionLineSystem::UnlockByGem(line);
}

// --- events ----------------------------------------------------------------------------------------------

FORGE_EVENT(ProductionLineUnlockEventShowNextToUnlock, SceneType::Client, ProductionLineUnlockEvent) {
    ProductionLine* line = a.data.get();
    if (!line) co_return;
    if (ProductionLineViewComponent* floor = Floor::Of(line)) Floor::ShowUnlockInfo(floor);
    auto* lines = line->GetParent<ProductionLineComponent>();
    if (auto* list = lines ? lines->GetComponent<ProductionLineComponentViewComponent>() : nullptr)
        Lines::ShowNextToUnlockChild(list);
    // The pan range belongs to what the camera shows: a countdown may end in a hidden world or while the
    // village holds the camera, and a world takes its range anew whenever it is shown.
    World* world = ProductionLineSystem::GetWorld(line);
    auto* view = world ? world->GetComponent<WorldViewComponent>() : nullptr;
    if (view && WorldViewComponentSystem::HoldsCamera(view))
        WorldViewComponentSystem::RefreshCameraMoveYOffset(view);
    eng::Analytics().TrackCustomEvent("KDV_Ad_Reward_4", {line->configId});
    co_return;
}

// Refreshes only the next floor to unlock, whose sign may have changed with the new table. The
// floor is looked up in the table's own world, which need not be the current one.
FORGE_EVENT(ForgingTableUnlockEventCheckUnlock, SceneType::Client, ForgingTableUnlockEvent) {
    ForgingTable* table = a.data.get();
    World* world = table ? ForgingTableSystem::GetWorld(table) : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* next = lines ? ProductionLineComponentSystem::GetNextToUnlockChild(lines) : nullptr;
    if (ProductionLineViewComponent* floor = Floor::Of(next)) Floor::RefreshView(floor);
    co_return;
}

namespace {

// Worlds other than the current one are left alone; their floors are refreshed by Floor::Show when
// they are shown again.
void RefreshCurrentWorld(Scene* scene) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    if (auto* view = world ? world->GetComponent<WorldViewComponent>() : nullptr)
        WorldViewComponentSystem::RefreshProductionLine(view);
}

// The floors of the current world refresh their countdown panel's buttons.
void RefreshCostTimeButtons(Scene* scene) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    if (!lines) return;
    for (auto& [id, line] : lines->childWithConfigIdDict) {
        ProductionLineViewComponent* floor = Floor::Of(line);
        // Hidden panels are included. Each refresh runs detached, so the floors do not wait for
        // one another's sprites.
        if (auto* panel = floor ? floor->GetComponent<ProductionLineCostTimeViewComponent>() : nullptr)
            CostTime::RefreshButton(panel).StartDetached();
    }
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventProductionLineRefresh, SceneType::Client, MoneyRefreshEvent) {
    RefreshCurrentWorld(scene);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventProductionLineRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshCurrentWorld(scene);
    co_return;
}

// The ad state only affects the panels' ad buttons, so this takes the narrow refresh, unlike the
// money and diamond events, which go through the world view.
FORGE_EVENT(RemoveAdAllEventProductionLineRefresh, SceneType::Client, RemoveAdAllEvent) {
    RefreshCostTimeButtons(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventProductionLineRefresh, SceneType::Client, EnableAdAllEvent) {
    RefreshCostTimeButtons(scene);
    co_return;
}

}  // namespace forge
